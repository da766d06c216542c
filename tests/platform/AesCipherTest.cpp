/*
 * Checks AES encryption from three sides: fixed byte vectors, round trips over many lengths, and
 * damaged cipher text that must be refused. Vectors and damage cases use a fixed key written as
 * hex, so their bytes can be compared exactly, while the round trips use the key from BuildKey.
 * Encrypt and Decrypt both return a result that tests true on success and otherwise carries its
 * reason in Error().
 */
#include "platform/AesCipher.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Two digits make one byte, so "2b7e" gives 0x2b, 0x7e; a leftover odd digit is dropped, and
// std::stoi throws if a pair does not start with a hex digit.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// The text must hold at least as many bytes as a block, since the loop indexes them without a
// check; further bytes are ignored.
AesCipher::Block BlockFromHex(const std::string& hex) {
    std::string bytes = FromHex(hex);
    AesCipher::Block block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(bytes[i]);
    return block;
}

// The CBC-AES128 example of NIST SP 800-38A (F.2.1).
const AesCipher::KeyAndIv NIST_KEY{BlockFromHex("2b7e151628aed2a6abf7158809cf4f3c"),
                                   BlockFromHex("000102030405060708090a0b0c0d0e0f")};
}  // namespace

// The stored bytes are exactly AES-128-CBC with PKCS#7 padding and nothing else: the standard's
// four blocks, then one whole block of padding (16 x 0x10) since the text fills its last block.
TEST(AesCipher, MatchesTheStandardCbcVectorWithAWholePaddingBlock) {
    std::string plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    std::string expected = FromHex(
        "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
        "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"
        "8cb82807230e1321d3fae00d18cc2012");
    auto cipher = AesCipher::Encrypt(plain, NIST_KEY);
    ASSERT_TRUE(cipher) << cipher.Error();
    EXPECT_EQ(*cipher, expected);
    // Decrypts the published bytes rather than the output above, so this direction is held to the
    // standard by itself.
    auto back = AesCipher::Decrypt(expected, NIST_KEY);
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(*back, plain);
    // An empty text is one block of padding.
    auto empty = AesCipher::Encrypt("", NIST_KEY);
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, FromHex("c84af0b613435d5d9182801a9bd9320b"));
}

TEST(AesCipher, RoundTripsEveryLengthAroundTheBlockSizeWithTheBuildKey) {
    const AesCipher::KeyAndIv& key = AesCipher::BuildKey();
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u, 200000u}) {
        std::string plain;
        // Gives 7, 138, 13 and so on; 131 is odd, so 256 bytes in a row take every value, zero
        // included.
        for (std::size_t i = 0; i < length; ++i) plain += static_cast<char>((i * 131 + 7) & 0xff);
        auto cipher = AesCipher::Encrypt(plain, key);
        ASSERT_TRUE(cipher) << length;
        // Padding is added even to whole blocks: 15 bytes become 16, but 16 become 32.
        EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16) << length;
        // Searching for an empty text matches at position 0, so length 0 has to be left out.
        if (length > 0) {
            EXPECT_EQ(cipher->find(plain.substr(0, std::min<std::size_t>(length, 16))), std::string::npos) << length;
        }
        auto back = AesCipher::Decrypt(*cipher, key);
        ASSERT_TRUE(back) << length << ": " << back.Error();
        EXPECT_EQ(*back, plain) << length;
    }
}

TEST(AesCipher, RefusesCipherTextThatIsNotWholeBlocksOrBadlyPadded) {
    auto cipher = AesCipher::Encrypt("<MainControllerSave/>", NIST_KEY);
    ASSERT_TRUE(cipher);
    struct Case {
        const char* Label;
        std::string Bytes;
        const char* Reason;  // a piece of the reason
    };
    // The 21 characters fill two blocks, the second ending in 11 padding bytes. One changed bit
    // garbles that whole block on decryption, which spoils the padding while the length stays
    // valid.
    std::string flippedLast = *cipher;
    flippedLast.back() = static_cast<char>(flippedLast.back() ^ 0x01);
    const Case cases[] = {
        {"empty", "", "empty"},
        {"one byte short", cipher->substr(0, cipher->size() - 1), "cut short"},
        {"one byte over", *cipher + "x", "cut short"},
        {"last block damaged", flippedLast, "does not decrypt"},
    };
    for (const auto& c : cases) {
        auto plain = AesCipher::Decrypt(c.Bytes, NIST_KEY);
        EXPECT_FALSE(plain) << c.Label;
        EXPECT_NE(plain.Error().find(c.Reason), std::string::npos) << c.Label << ": " << plain.Error();
    }
}
