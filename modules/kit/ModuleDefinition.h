#pragma once
// The tables a tax module is written in: its forms and their fields, the supporting
// links and choice lists of the fields, the calculation rules, the named values it
// answers and what its print manager queues. A module is one ModuleDefinition; the
// kit (CModuleFormManager, CModulePrintManager) does the rest. Every list ends with an
// entry whose first member is null.

#include "core/TaxModuleInterface.h"

#include <string>

class CCalc;
class CModuleFormManager;

// One entry of a list field: the value printed on the form and the text of the list.
struct ChoiceDef
{
    const char* value;
    const char* label;
};

// A supporting-form link of a field (SupportLink, with the forms named).
struct LinkDef
{
    const char* targetForm;
    const char* targetField = nullptr; // the detail word: this field's id on the target form
    WORD kind = LINK_MAXCOPIES;
    bool matchParent = false;
    bool federal = false;
};

using NumberRule = int64_t (*)(CCalc&);

// Bounds left at 0..0 take the type's defaults (kit/ModuleFormField.cpp).
struct FieldDef
{
    const char* name;
    WORD type;
    DWORD flags = 0;
    const char* caption = "";
    WORD rows = 0;   // 0: the field occurs once; n: a repeated field, occurrences 1..n
    int64_t min = 0; // money in cents, integers, dates as day numbers
    int64_t max = 0;
    double decimalMin = 0;
    double decimalMax = 0;
    const ChoiceDef* choices = nullptr;
    WORD group = 0; // the choice group of a FIELD_GROUPCHECK
    const LinkDef* links = nullptr;
    const char* initial = nullptr; // value of a new copy made for the user, as typed text
    const char* help = nullptr;    // line-instructions topic
    bool carryForward = false;     // taken over from last year's return
    int32_t maxLength = 0;         // text fields: 0 = 255
    // A calculated line that carries an amount in from other forms' copies into what this
    // form adds up (not a figure it only compares with): once the calculation gives it
    // an amount, its copy holds data as one with entries does, and is kept when its
    // window closes. A form with no copy (and no parent form) gets one as soon as the
    // line would carry an amount in, whether or not the user ever opened it.
    bool carriedIn = false;
    // A largest value that depends on the return (an integer or an amount, within `max`):
    // the rule is asked, on the field's copy, whenever the field's bounds are, so an entry
    // above what the return allows is refused as it is typed.
    NumberRule maxRule = nullptr;
};

struct FormDef
{
    const char* name;
    const char* title;
    const char* description;
    DWORD kinds;
    WORD order; // place in its Forms Explorer category (4, 8 or 16); 0 = not listed
    WORD maxCopies;
    const FieldDef* fields;
    const char* const* parents = nullptr;        // same-module parent forms: the form exists only under them
    const char* const* federalParents = nullptr; // FEDERAL parent forms of a state form
    WORD maxPerParent = 0;                       // copies under one parent copy
    const char* const* sources = nullptr;        // forms of the module that feed this one
    const char* const* federalSources = nullptr; // FEDERAL forms that feed a state form
    const char* descriptionField = nullptr;      // the field whose text tells copies apart
    const char* helpTopic = nullptr;
    const char* interviewStart = nullptr; // "script_question"
    const char* interviewReview = nullptr;
    const char* expertTopic = nullptr;
    DWORD copyFlags = 0; // flags of every new copy, besides those of its kinds
    // Forms whose copies bring one copy of this form with them (a schedule that totals
    // them): made with the first new copy of any of them, or at a load that finds one.
    const char* const* madeWith = nullptr;
    // The form's amounts are in whole dollars, as it shows and prints them: every money
    // field keeps its value rounded (FLD_WHOLEDOLLARS), so that each line worked out from
    // others adds up to what the form shows.
    bool wholeDollars = false;
};

// A calculation: for every copy of the form, the field gets the rule's value (unless
// the user overrode it, or typed into a field open to entry). Exactly one of the three
// functions is given; money and integer-like fields (integers, marks, list indexes,
// dates) take the whole-number rule.
using DecimalRule = double (*)(CCalc&);
using TextRule = std::string (*)(CCalc&);

struct RuleDef
{
    constexpr RuleDef() = default;
    constexpr RuleDef(const char* f, const char* n, NumberRule rule) : form(f), field(n), number(rule) {}
    constexpr RuleDef(const char* f, const char* n, DecimalRule rule) : form(f), field(n), decimal(rule) {}
    constexpr RuleDef(const char* f, const char* n, TextRule rule) : form(f), field(n), text(rule) {}
    // One row of a repeated field (rows count from 1).
    constexpr RuleDef(const char* f, const char* n, WORD row, NumberRule rule)
        : form(f), field(n), number(rule), occurrence(row)
    {}
    constexpr RuleDef(const char* f, const char* n, WORD row, TextRule rule)
        : form(f), field(n), text(rule), occurrence(row)
    {}

    const char* form = nullptr;
    const char* field = nullptr;
    NumberRule number = nullptr;
    DecimalRule decimal = nullptr;
    TextRule text = nullptr;
    WORD occurrence = 0;
};

// A return-level name: either a field (copy at position 1, occurrence 0), or a value
// worked out by a function.
using NamedValue = int64_t (*)(CModuleFormManager&);

struct NamedDef
{
    constexpr NamedDef() = default;
    constexpr NamedDef(const char* n, const char* f, const char* fieldName) : name(n), form(f), field(fieldName) {}
    constexpr NamedDef(const char* n, NamedValue function) : name(n), value(function) {}

    const char* name = nullptr;
    const char* form = nullptr;
    const char* field = nullptr;
    NamedValue value = nullptr;
};

// What the print manager queues.
struct PrintGroupDef
{
    const char* name;
    const char* const* forms;
    bool summaryPage = false; // begins with the module-drawn return summary page
};

struct BlankFormDef
{
    const char* title;
    const char* form;      // the blank-form id is the form's name
    bool consumer = false; // listed under "CONSUMERBLANKFORMS" instead of "BLANKFORMS"
};

struct ResourceDef
{
    const char* name;
    const unsigned char* bytes;
    int32_t size;
};

// A form printed with the return (and its groups) only while a named value of the
// module is not 0: a schedule filed only when the return uses it.
struct FiledWhenDef
{
    const char* form;
    const char* named;
};

struct PrintDefinition
{
    const char* const* returnOrder; // the forms of a whole return, in print order
    const PrintGroupDef* groups;
    const BlankFormDef* blankForms;
    const ResourceDef* resources;
    const char* summaryTitle;                // heading of the module-drawn summary page
    const FiledWhenDef* filedWhen = nullptr; // ended by a row without a form
};

// A figure of last year's return that this year's return keeps: the prior-year import
// stores the value of last year's field on the form and field named here (copy 1, made
// when the return has none).
struct PriorYearDef
{
    const char* fromForm;
    const char* fromField;
    const char* form;
    const char* field;
};

// A field an earlier release of the module saved under another name (the forms' line
// numbers changed): a copy read from a block that release wrote (a block version below
// kCurrentNamesBlockVersion, modules/kit/SavedBlock.h) keeps the value, and what was done
// to it, under the new name. Every old name is looked up in the saved names as they
// stand, so a name that moved on to another field (line 58 became 59 while 57 became 58)
// is never renamed twice.
struct FieldRenameDef
{
    const char* form;
    const char* oldName;
    const char* newName;
};

struct ModuleDefinition
{
    const char* name;    // "FEDERAL" or the state code
    const char* title;   // "Federal", or the state's full name
    const char* version; // "mm/dd/yyyy n": the date of this version and its build
    bool federal;
    const FormDef* forms;
    const RuleDef* rules;
    const NamedDef* named;
    // A named integer not in the list (for example "LivesInCA"); null = 0.
    int32_t (*namedInt)(CModuleFormManager&, const char* name) = nullptr;
    // A named amount not in the list (for example "StateTaxWithheldCA"); null = 0.
    int64_t (*namedMoney)(CModuleFormManager&, const char* name) = nullptr;
    // Further rule tables, run after `rules` in this order (the list ends with a null):
    // a group of forms may keep its rules beside its fields.
    const RuleDef* const* moreRules = nullptr;
    const PriorYearDef* priorYear = nullptr;
    const FieldRenameDef* renamedFields = nullptr; // the list ends with a null form
};
