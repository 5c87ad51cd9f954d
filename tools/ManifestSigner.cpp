// Signs the update server's list of programs (docs/online.md, "Programs from the update
// server"). The secret key stays in a file of its maker's; the program carries only the
// public half ("Online"/"UpdateKey").
//
//   manifest-signer keygen SECRET_KEY_FILE    makes a new key into a new owner-only file
//                                             and prints its public half
//   manifest-signer public SECRET_KEY_FILE    prints the public half of a key
//   manifest-signer sign SECRET_KEY_FILE MANIFEST
//                                             writes MANIFEST.sig, the signature of the
//                                             manifest's bytes
//   manifest-signer verify PUBLIC_KEY MANIFEST
//                                             checks MANIFEST.sig as the program does
//
// A key file holds the 32-byte Ed25519 seed as 64 hexadecimal digits; keys and
// signatures are printed and written in hexadecimal.

#include "platform/system/Crypto.h"
#include "platform/system/File.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

int Usage()
{
    std::fputs("usage: manifest-signer keygen SECRET_KEY_FILE\n"
               "       manifest-signer public SECRET_KEY_FILE\n"
               "       manifest-signer sign SECRET_KEY_FILE MANIFEST\n"
               "       manifest-signer verify PUBLIC_KEY MANIFEST\n",
               stderr);
    return 2;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "manifest-signer: %s\n", message.c_str());
    return 1;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

bool ReadSeed(const std::string& path, std::string& seed)
{
    std::string text;
    return ReadWholeFile(path, text, nullptr, 1024) && HexDecode(Trimmed(text), seed) &&
           seed.size() == kSigningSeedBytes;
}

int MakeKey(const std::string& path)
{
    // A new file only, readable by its owner alone: an existing key is never replaced.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return Fail("cannot create " + path + " (it must not exist yet)");
    const std::string seed = MakeSigningSeed();
    const std::string text = HexEncode(seed) + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return Fail("cannot write " + path);
    }
    std::printf("%s\n", HexEncode(SigningPublicKey(seed)).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "keygen" && argc == 3)
        return MakeKey(argv[2]);
    if (command == "public" && argc == 3) {
        std::string seed;
        if (!ReadSeed(argv[2], seed))
            return Fail(std::string(argv[2]) + " is not a secret key file");
        std::printf("%s\n", HexEncode(SigningPublicKey(seed)).c_str());
        return 0;
    }
    if (command == "sign" && argc == 4) {
        std::string seed, manifest;
        if (!ReadSeed(argv[2], seed))
            return Fail(std::string(argv[2]) + " is not a secret key file");
        if (!ReadWholeFile(argv[3], manifest, nullptr, 64 * 1024))
            return Fail(std::string("cannot read ") + argv[3] + " (at most 64 KB)");
        if (!WriteFileAtomically(std::string(argv[3]) + ".sig", HexEncode(SignMessage(seed, manifest)) + "\n"))
            return Fail(std::string("cannot write ") + argv[3] + ".sig");
        return 0;
    }
    if (command == "verify" && argc == 4) {
        std::string key, manifest, signatureText, signature;
        if (!HexDecode(Trimmed(argv[2]), key) || key.size() != kSigningPublicKeyBytes)
            return Fail("the public key is not 64 hexadecimal digits");
        if (!ReadWholeFile(argv[3], manifest, nullptr, 64 * 1024) ||
            !ReadWholeFile(std::string(argv[3]) + ".sig", signatureText, nullptr, 1024))
            return Fail(std::string("cannot read ") + argv[3] + " and its .sig");
        if (!HexDecode(Trimmed(signatureText), signature) || !VerifySignature(key, manifest, signature))
            return Fail("the signature does not match");
        std::puts("good signature");
        return 0;
    }
    return Usage();
}
