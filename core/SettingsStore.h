#pragma once
// The settings store as the return-data code reaches it. The application object
// (CTaxApp, in the shell) is the store and installs itself when it is constructed, so
// this library never depends on the shell. Without a store (a build-time tool that
// reads or writes archives) reads give the default and writes are dropped, so such a
// tool never touches the user's settings.

#include <string>
#include <string_view>
#include <utility>

class CSettingsStore
{
public:
    virtual ~CSettingsStore() = default;

    virtual int GetSettingInt(const char* section, const char* key, int defaultValue) = 0;
    // A null default reads as the empty text.
    virtual std::string GetSettingString(const char* section, const char* key, const char* defaultValue) = 0;
    virtual bool WriteSettingInt(const char* section, const char* key, int value) = 0;
    virtual bool WriteSettingString(const char* section, const char* key, const char* value) = 0;
    // Removes one value; false when it was not there (or the store keeps nothing).
    virtual bool DeleteSetting(const char* /*section*/, const char* /*key*/) { return false; }
    // Moves every value of a section into another (a value the target already holds is
    // kept) and removes the section; false when there was no such section.
    virtual bool MoveSection(const char* /*from*/, const char* /*to*/) { return false; }
};

// A store kept in the platform's key store under one root key, "Software\<company>\<profile>"
// written with backslashes, each section a key below it. Reads never create anything;
// a value that is missing (or, read as a number, is not one) gives the default.
class CKeyStoreSettings : public CSettingsStore
{
public:
    explicit CKeyStoreSettings(std::string rootKey) : m_rootKey(std::move(rootKey)) {}

    int GetSettingInt(const char* section, const char* key, int defaultValue) override;
    std::string GetSettingString(const char* section, const char* key, const char* defaultValue = nullptr) override;
    // Creates the section when needed; false when the store refuses the write. A write
    // that changes nothing leaves the store's file alone.
    bool WriteSettingInt(const char* section, const char* key, int value) override;
    bool WriteSettingString(const char* section, const char* key, const char* value) override;
    // A number kept for other programs to read and written often: this process reads
    // it back at once, the store's file gets it with the next write that changes a
    // setting or at CommitDeferredSettings (Registry::SetDwordDeferred).
    void WriteSettingIntDeferred(const char* section, const char* key, int value);
    bool CommitDeferredSettings();
    bool DeleteSetting(const char* section, const char* key) override;
    bool MoveSection(const char* from, const char* to) override;
    // "<root>\<section>".
    std::string SectionKey(const char* section) const;

private:
    std::string m_rootKey;
};

// The installed store, or a store that keeps nothing when none is installed.
CSettingsStore& Settings();
// Installs the store (null removes it); returns the one it replaces.
CSettingsStore* SetSettingsStore(CSettingsStore* store);

// The per-taxpayer settings section "DATA\<name>" of a Social Security number. The
// name is a keyed one-way digest of the number under a secret of this installation:
// nothing reads the number back from a section name, and without the secret no one can
// find a number's section by trying every number. The secret is made from the system's
// random source on first use and kept, readable by its owner only, in the user's
// configuration folder (kTaxpayerSecretFile). A section named under the earlier key
// (the text-scrambler key, the same on every installation) is moved to its new name
// the first time its number asks for it. An empty number gives the section "DATA\"
// (which the store reads as "DATA"). Empty when no secret can be kept (the caller then
// keeps no per-taxpayer values).
std::string TaxpayerSection(const std::string& ssn);
inline constexpr char kTaxpayerSecretFile[] = "TaxpayerSections.key";
// The one name of a taxpayer wherever the system must tell taxpayers apart outside the
// return (electronic-filing file names and log lines, the bank-product record): a keyed
// one-way digest (20 characters of base 32) of the SSN's digits under the same secret.
// Empty for a number without digits, or when no secret can be kept.
std::string TaxpayerTag(std::string_view ssn);
