#pragma once
// The page preprocessor in every page view: a CPageContext per view, with the two page
// filters. The program installs it at start-up; until then a page view passes its
// pages unchanged.

void InstallPagePreprocessor();
