#pragma once
// The page preprocessor in every page view: a CPageContext per view, with the two page
// filters. The program installs it at start-up; until then a page view passes its
// pages unchanged. It also works out the directives of the page titles the help search
// lists without loading their pages.

void InstallPagePreprocessor();
