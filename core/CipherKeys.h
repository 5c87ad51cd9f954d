#pragma once
// The installation's two cipher keys: the return-file key (16 characters, letters,
// digits and punctuation) that enciphers the body of every return file, and the
// text-scrambler key (10 characters, lower-case letters and digits) of PC1EncodeText.
// They are configuration, not code: "BrelixKeys.ini" in the program folder holds them
// (docs/return-file.md), the same on every installation so that a return moves
// between machines. They are read once per program folder.

#include <string>

inline constexpr const char* kCipherKeysFile = "BrelixKeys.ini";

// Reads the keys; false, with a sentence for the user in *error, when the file is
// missing or a key is absent or malformed. Start-up calls it and stops on failure.
bool LoadCipherKeys(std::string* error = nullptr);
// Reads the two keys from a key file (the INI form above); false, with the sentence for
// the user in *error, when a key is absent or malformed (both keys are emptied then).
bool ReadCipherKeyFile(const std::string& path, std::string& returnFileKey, std::string& textScramblerKey,
                       std::string* error);
// The keys, loading them on first use; empty when they cannot be read.
std::string ReturnFileKey();
std::string TextScramblerKey();
// Forgets the keys read, so the next use reads the file again (tests that install a
// file of their own).
void ForgetCipherKeys();
