// The release's signer of the update server's list of programs, run as a release runs
// it: its key files, and signatures the program's own check accepts.

#include "platform/system/Crypto.h"
#include "platform/system/File.h"
#include "tests/support/TestEnvironment.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

struct SignerRun
{
    int status = -1;
    std::string output;
};

// The signer with these arguments (test paths hold no quote), its exit status and output.
SignerRun Signer(const std::string& args)
{
    SignerRun run;
    FILE* pipe = ::popen(("'" TAX_MANIFEST_SIGNER "' " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 256> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ManifestSigner, ItsSignaturesAreWhatTheProgramChecks)
{
    const std::string key = TestPath("release.key");
    const std::string manifest = TestPath("Programs.manifest");
    const std::string text = std::string(64, 'a') + "  2007Upd.exe\n";
    ASSERT_TRUE(WriteFileAtomically(manifest, text));

    // A new key file, owner-only, and its public half printed.
    const SignerRun made = Signer("keygen '" + key + "'");
    ASSERT_EQ(made.status, 0);
    std::string publicKey;
    ASSERT_TRUE(HexDecode(made.output.substr(0, made.output.find('\n')), publicKey));
    ASSERT_EQ(publicKey.size(), kSigningPublicKeyBytes);
    EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Signer("public '" + key + "'").output, made.output);
    // An existing key is never replaced.
    std::string before, after;
    ASSERT_TRUE(ReadWholeFile(key, before));
    EXPECT_NE(Signer("keygen '" + key + "'").status, 0);
    ASSERT_TRUE(ReadWholeFile(key, after));
    EXPECT_EQ(after, before);

    // The signature of the manifest's bytes, checked as the program checks it.
    ASSERT_EQ(Signer("sign '" + key + "' '" + manifest + "'").status, 0);
    std::string signatureText, signature;
    ASSERT_TRUE(ReadWholeFile(manifest + ".sig", signatureText));
    ASSERT_TRUE(HexDecode(signatureText.substr(0, signatureText.find('\n')), signature));
    EXPECT_TRUE(VerifySignature(publicKey, text, signature));
    EXPECT_FALSE(VerifySignature(publicKey, text + "#\n", signature));
    const std::string hexKey = made.output.substr(0, made.output.find('\n'));
    EXPECT_EQ(Signer("verify " + hexKey + " '" + manifest + "'").status, 0);

    // A changed manifest, or another key, fails the check.
    ASSERT_TRUE(WriteFileAtomically(manifest, text + "# added\n"));
    EXPECT_NE(Signer("verify " + hexKey + " '" + manifest + "'").status, 0);
    ASSERT_TRUE(WriteFileAtomically(manifest, text));
    EXPECT_NE(Signer("verify " + HexEncode(SigningPublicKey(MakeSigningSeed())) + " '" + manifest + "'").status, 0);
    EXPECT_NE(Signer("sign '" + manifest + "' '" + manifest + "'").status, 0) << "a manifest is not a key";
}

} // namespace
