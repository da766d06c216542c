/*
 * Holds one lookup for the whole program, created on first use; without one, Text returns the key
 * itself.
 */
#include "platform/TextLookup.h"

#include <utility>

namespace {
TextLookup::Lookup& Installed() {
    static TextLookup::Lookup lookup;
    return lookup;
}
}  // namespace

void TextLookup::Install(Lookup lookup) { Installed() = std::move(lookup); }

std::string TextLookup::Text(const std::string& key) {
    const Lookup& lookup = Installed();
    return lookup ? lookup(key) : key;
}
