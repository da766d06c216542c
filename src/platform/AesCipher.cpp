/*
 * Encrypts and decrypts whole strings in memory through OpenSSL's EVP interface. Both directions
 * share one path: Start makes a context that fixes the direction, and Run feeds the text through
 * it and trims the result. The key and IV are hex text from the build, checked while compiling and
 * turned into bytes for BuildKey. An OpenSSL failure becomes a failed Result, and partly written
 * output is dropped.
 */
#include "platform/AesCipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace {
// The build's key and IV arrive as compile definitions of 32 hex digits (see CMakeLists.txt).
#ifndef BANNERET_SAVE_KEY_HEX
#error "BANNERET_SAVE_KEY_HEX is set by the build (CMake cache variable BANNERET_SAVE_KEY)"
#endif
#ifndef BANNERET_SAVE_IV_HEX
#error "BANNERET_SAVE_IV_HEX is set by the build (CMake cache variable BANNERET_SAVE_IV)"
#endif

// The -1 for a character that is no hex digit is what IsBlockHex tests for.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool IsBlockHex(std::string_view hex) {
    if (hex.size() != 32) return false;
    for (char c : hex)
        if (HexDigit(c) < 0) return false;
    return true;
}

// Needs text that passed IsBlockHex, since a -1 from HexDigit would be mixed into the byte. Two
// digits make one byte: "1f" gives 1 * 16 + 15 = 31.
constexpr AesCipher::Block BlockFromHex(std::string_view hex) {
    AesCipher::Block block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
    return block;
}

static_assert(IsBlockHex(BANNERET_SAVE_KEY_HEX), "BANNERET_SAVE_KEY must be 32 hex digits");
static_assert(IsBlockHex(BANNERET_SAVE_IV_HEX), "BANNERET_SAVE_IV must be 32 hex digits");

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

constexpr std::size_t BLOCK = 16;
// EVP takes int lengths; one call handles at most this much.
constexpr std::size_t CHUNK = 1u << 30;

// Runs the whole text through an initialised context; false when OpenSSL refuses a step.
bool Run(EVP_CIPHER_CTX* context, std::string_view in, std::string& out) {
    // Padding adds 1 to 16 bytes when encrypting, so one spare block is enough: 5 bytes become 16,
    // and 16 become 32.
    out.resize(in.size() + BLOCK);
    std::size_t written = 0;
    for (std::size_t from = 0; from < in.size(); from += CHUNK) {
        std::size_t length = std::min(CHUNK, in.size() - from);
        int produced = 0;
        if (EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(out.data() + written), &produced,
                             reinterpret_cast<const unsigned char*>(in.data() + from), static_cast<int>(length)) != 1)
            return false;
        // EVP can hold back bytes until a block is complete, so the write position moves by what
        // was produced, not by what was fed in.
        written += static_cast<std::size_t>(produced);
    }
    int produced = 0;
    // Encrypting writes the padded last block here, even for empty input, which skips the loop.
    // Decrypting checks the padding here, so a wrong key usually shows only at this step.
    if (EVP_CipherFinal_ex(context, reinterpret_cast<unsigned char*>(out.data() + written), &produced) != 1)
        return false;
    out.resize(written + static_cast<std::size_t>(produced));
    return true;
}

// A null result covers both a failed allocation and a refused initialisation, so callers need one
// test.
Context Start(const AesCipher::KeyAndIv& key, bool encrypt) {
    Context context(EVP_CIPHER_CTX_new());
    if (!context) return context;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.Key.data(), key.Iv.data(), encrypt ? 1 : 0) !=
        1)
        context.reset();
    return context;
}
}  // namespace

const AesCipher::KeyAndIv& AesCipher::BuildKey() {
    static const KeyAndIv key{BlockFromHex(BANNERET_SAVE_KEY_HEX), BlockFromHex(BANNERET_SAVE_IV_HEX)};
    return key;
}

Result<std::string> AesCipher::Encrypt(std::string_view plain, const KeyAndIv& key) {
    Context context = Start(key, true);
    std::string cipher;
    if (!context || !Run(context.get(), plain, cipher))
        return Result<std::string>::Fail("the text cannot be encrypted");
    return Result<std::string>::Ok(std::move(cipher));
}

Result<std::string> AesCipher::Decrypt(std::string_view cipher, const KeyAndIv& key) {
    // Tested apart because 0 % 16 is 0, so empty input would pass the length check below.
    if (cipher.empty()) return Result<std::string>::Fail("it is empty");
    if (cipher.size() % BLOCK != 0)
        return Result<std::string>::Fail("its length (" + std::to_string(cipher.size()) +
                                         " bytes) is not a whole number of cipher blocks: it was cut short");
    Context context = Start(key, false);
    if (!context) return Result<std::string>::Fail("the cipher cannot be started");
    std::string plain;
    if (!Run(context.get(), cipher, plain))
        return Result<std::string>::Fail("it does not decrypt: damaged, or not written by this game");
    return Result<std::string>::Ok(std::move(plain));
}
