#pragma once
// Two filters the page view runs over a page after the preprocessor and before the
// parser: only the first link of each glossary term stays a link on interview pages,
// and the hits of a help search are marked on the help pages it opens.

#include <string>

// Every glossary link after the first of its term (compared without regard to case)
// loses its anchor: its opening tag and the next "</A>" are taken out, its text stays.
void UnlinkRepeatedGlossaryTerms(std::string& page);
// A copy of the page with every occurrence of phrase in its text (outside tags, after
// the first tag) in bold italic red; an empty phrase copies the page unchanged.
void HighlightSearchHits(std::string& out, const char* page, const char* phrase);
