#pragma once

#include "platform/Result.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// AES with a 128-bit key in CBC mode with PKCS#7 padding, no header: the cipher text is exactly
// what the game stores in its save and export files.
class AesCipher {
public:
    using Block = std::array<std::uint8_t, 16>;
    struct KeyAndIv {
        Block Key{};
        Block Iv{};
    };

    // The key and initialisation vector this build was configured with (the CMake cache variables
    // BANNERET_SAVE_KEY and BANNERET_SAVE_IV, 32 hex digits each). The same for every file and
    // every installation: it hides a save's text from a casual look, it protects nothing.
    static const KeyAndIv& BuildKey();

    // The cipher text of plain: a whole number of 16-byte blocks, at least one.
    static Result<std::string> Encrypt(std::string_view plain, const KeyAndIv& key);
    // The plain text, or why the cipher text is refused (not whole blocks, or padding that does not
    // check out). A wrong key passes the padding check about once in 256 tries, so callers check
    // what they decrypted as well.
    static Result<std::string> Decrypt(std::string_view cipher, const KeyAndIv& key);
};
