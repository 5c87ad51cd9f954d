#pragma once
// The review scripts: before the final review of a return, one text interview script per
// attached module ("AD_" + code + "Overrides.ivs", code "US" for the federal module)
// with a question for each field that needs the user's attention: an overridden
// calculated value, a value marked as an estimate, or an amount its line-item details
// do not add up to. The questions are named Override0, Override1, ... in the order of
// the walk (form, copy position, field), each naming the next as its next audit.
//
// The scripts live in the user's data folder, the only place the interview reads them
// from. A script is written whole or not at all: when it cannot be written, the old
// one is removed, so that the review never shows another return's questions.

#include "core/TaxModuleInterface.h"

#include <memory>
#include <string>

class CTaxModule;

// One review script being written; its text is kept until CloseReviewScript.
class CReviewScriptFile
{
public:
    explicit CReviewScriptFile(std::string path) : m_path(std::move(path)) {}
    // Appends text, every "\n" as CR LF.
    void Write(const std::string& text);
    const std::string& GetPath() const { return m_path; }
    const std::string& GetText() const { return m_text; }

private:
    std::string m_path;
    std::string m_text;
};

// Writes the review script of every attached module (the three kinds of question each
// switched on or off; with all off the scripts hold no question).
void WriteReviewScripts(BOOL overrides, BOOL estimates, BOOL details);
// The script's path in the data folder; empty without a module.
std::string GetReviewScriptPath(CTaxModule* module);
// A script with its header; null without a module.
std::unique_ptr<CReviewScriptFile> OpenReviewScript(CTaxModule* module);
// Adds the footer and writes the file whole; false when it could not be written (the
// old file is then removed).
bool CloseReviewScript(CReviewScriptFile& file);
// One question each; nothing without a file or a field.
void WriteOverrideQuestion(CReviewScriptFile* file, WORD form, WORD position, CFormField* field, long alert);
void WriteEstimateQuestion(CReviewScriptFile* file, WORD form, WORD position, CFormField* field, long alert);
void WriteDetailsQuestion(CReviewScriptFile* file, WORD form, WORD position, CFormField* field, long alert);

// True for the file name of a generated review script ("AD_...Overrides.ivs").
bool IsReviewScriptFileName(const std::string& fileName);
