/*
 * Packs a built navigation mesh into a self-checking byte string, and unpacks it only for a caller
 * whose inputs match those it was built from. KeyOf runs the same inputs through two differently
 * seeded hashers; Encode puts that key in the header, and Decode compares it before it hands the
 * mesh bytes to NavMesh::Load. Read and Write add the file access around these two.
 */
#include "platform/NavMeshCache.h"

#include "platform/Files.h"

#include <bit>
#include <cstring>

namespace {
constexpr char MAGIC[8] = {'B', 'N', 'N', 'A', 'V', 'C', '0', '1'};
// 8 + 24 = 32 bytes. The closing hash is not counted here, so the size sums below add 8 for it.
constexpr std::size_t HEADER_SIZE = sizeof(MAGIC) + 3 * sizeof(std::uint64_t);  // magic, key, length

// A fast 64-bit hash of words and bytes (multiply and rotate, with a final mix); two of them
// with different seeds make the 128-bit key.
class Hasher {
public:
    explicit Hasher(std::uint64_t seed) : _state(seed ^ 0x9E3779B97F4A7C15ULL) {}

    // The state carries over from word to word, so the order of calls is part of the result.
    void Word(std::uint64_t word) {
        _state ^= word * 0xBF58476D1CE4E5B9ULL;
        _state = std::rotl(_state, 31) * 0x94D049BB133111EBULL;
    }
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Hashing the size first keeps neighbouring arrays apart: lengths 2 and 1 differ from 1
        // and 2 even when the joined bytes are equal. It also tells a zero-padded tail from real
        // zero bytes.
        Word(size);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            Word(word);
        }
        std::uint64_t tail = 0;
        // Eleven bytes give one full word and a tail of three bytes padded with zeros. The test
        // also skips the copy for an empty array, whose pointer may be null.
        if (size > i) std::memcpy(&tail, bytes + i, size - i);
        Word(tail);
    }
    // Works on the bits, so 0.0 and -0.0 hash differently although they compare equal.
    void Float(float value) { Word(std::bit_cast<std::uint32_t>(value)); }
    void Vec3(const glm::vec3& value) {
        Float(value.x);
        Float(value.y);
        Float(value.z);
    }
    std::uint64_t Finish() const {
        std::uint64_t z = _state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t _state;
};

// Whatever shapes the mesh must be fed in here. A new obstacle or settings field left out would
// let a file built with its old value still match.
void HashBuild(Hasher& hash, const NavGeometry& geometry, const NavBuildSettings& settings,
               std::string_view codeVersion) {
    hash.Bytes(NavMeshCache::BUILDER_VERSION.data(), NavMeshCache::BUILDER_VERSION.size());
    hash.Bytes(codeVersion.data(), codeVersion.size());
    // glm::vec3 is three packed floats; their bits are the input the builder reads.
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
    hash.Bytes(geometry.Vertices.data(), geometry.Vertices.size() * sizeof(glm::vec3));
    hash.Bytes(geometry.Triangles.data(), geometry.Triangles.size() * sizeof(int));
    hash.Bytes(geometry.Walkable.data(), geometry.Walkable.size());
    hash.Word(geometry.Obstacles.size());
    for (const NavObstacle& obstacle : geometry.Obstacles) {
        // All fields count whatever the shape is, so changing the Radius of a Box also changes the
        // key.
        hash.Word(static_cast<std::uint64_t>(obstacle.Shape));
        hash.Vec3(obstacle.Center);
        hash.Vec3(obstacle.HalfExtents);
        hash.Float(obstacle.YawDegrees);
        hash.Float(obstacle.Radius);
        hash.Float(obstacle.Height);
    }
    for (float value : {settings.CellSize, settings.CellHeight, settings.AgentHeight, settings.AgentRadius,
                        settings.AgentMaxClimb, settings.AgentMaxSlopeDegrees})
        hash.Float(value);
    hash.Word(static_cast<std::uint64_t>(static_cast<std::int64_t>(settings.TileSize)));
}

std::uint64_t ContentHash(const void* data, std::size_t size) {
    // The seed is part of the file format: with another one, files already written fail their
    // checksum.
    Hasher hash(0x4E41564341434845ULL);
    hash.Bytes(data, size);
    return hash.Finish();
}

void AppendWord(std::string& out, std::uint64_t word) {
    char bytes[8];
    std::memcpy(bytes, &word, 8);
    out.append(bytes, 8);
}
std::uint64_t ReadWord(const std::uint8_t* at) {
    std::uint64_t word = 0;
    // Copied rather than cast, since a byte buffer need not be aligned for 64-bit reads.
    std::memcpy(&word, at, 8);
    return word;
}
}  // namespace

NavMeshCache::Key NavMeshCache::KeyOf(const NavGeometry& geometry, const NavBuildSettings& settings,
                                      std::string_view codeVersion) {
    // The seeds must stay fixed between runs, or every stored key would look stale.
    Hasher first(1);
    Hasher second(0xC0FFEE);
    HashBuild(first, geometry, settings, codeVersion);
    HashBuild(second, geometry, settings, codeVersion);
    return {first.Finish(), second.Finish()};
}

std::string NavMeshCache::Encode(const Key& key, const NavMesh& mesh) {
    const std::vector<unsigned char> bytes = mesh.Save();
    std::string out;
    out.reserve(HEADER_SIZE + bytes.size() + 8);
    out.append(MAGIC, sizeof(MAGIC));
    AppendWord(out, key[0]);
    AppendWord(out, key[1]);
    AppendWord(out, bytes.size());
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The hash is taken before it is appended, so it covers the header and mesh bytes but not
    // itself. A mesh of 1000 bytes makes 1040 in all.
    AppendWord(out, ContentHash(out.data(), out.size()));
    return out;
}

Result<std::unique_ptr<NavMesh>> NavMeshCache::Decode(const std::vector<std::uint8_t>& content, const Key& key) {
    using R = Result<std::unique_ptr<NavMesh>>;
    // Has to come first: with at least 40 bytes present, the fixed-offset reads below stay inside
    // the content and the size subtractions cannot wrap around.
    if (content.size() < HEADER_SIZE + 8 || std::memcmp(content.data(), MAGIC, sizeof(MAGIC)) != 0)
        return R::Fail("damaged: not a navigation mesh cache file");
    const std::uint8_t* at = content.data() + sizeof(MAGIC);
    // Compared before the checksum, so a file with another key is reported as stale without
    // hashing its content.
    if (ReadWord(at) != key[0] || ReadWord(at + 8) != key[1])
        return R::Fail("stale: built from other ground, settings or code");
    const std::uint64_t length = ReadWord(at + 16);
    // The stored length must equal what the file size implies, 1000 for 1040 bytes, so a cut or
    // extended file stops here.
    if (length != content.size() - HEADER_SIZE - 8) return R::Fail("damaged: its length does not match");
    // Offset of the closing hash, which is also the end of the mesh bytes.
    const std::size_t checked = content.size() - 8;
    if (ReadWord(content.data() + checked) != ContentHash(content.data(), checked))
        return R::Fail("damaged: its checksum does not match");
    std::vector<unsigned char> bytes(content.begin() + HEADER_SIZE,
                                     content.begin() + static_cast<std::ptrdiff_t>(checked));
    auto mesh = NavMesh::Load(bytes);
    if (!mesh) return R::Fail("damaged: " + mesh.Error());
    return mesh;
}

Result<std::unique_ptr<NavMesh>> NavMeshCache::Read(const std::string& path, const Key& key) {
    using R = Result<std::unique_ptr<NavMesh>>;
    // Tested apart from the read, so that an absent file is not reported as damaged.
    if (!Files::Exists(path)) return R::Fail("missing");
    auto content = Files::ReadBytes(path);
    if (!content) return R::Fail("damaged: " + content.Error());
    return Decode(*content, key);
}

Result<void> NavMeshCache::Write(const std::string& path, const Key& key, const NavMesh& mesh) {
    return Files::WriteAtomically(path, Encode(key, mesh));
}
