#pragma once
// The state codes the interview's conditions walk through, in the order they are
// tested: the first code that qualifies is the one used.

#include <string_view>

// Every state with a module of its own (43 codes).
inline constexpr const char* kInterviewStates[] = {"AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "GA", "HI", "IA",
                                                   "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN",
                                                   "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NY", "OH",
                                                   "OK", "OR", "PA", "RI", "SC", "UT", "VA", "VT", "WI", "WV"};

// The states that take electronic state returns: all of the above but NH.
inline bool IsEFileStateCode(std::string_view code)
{
    if (code == "NH")
        return false;
    for (const char* state : kInterviewStates)
        if (code == state)
            return true;
    return false;
}
