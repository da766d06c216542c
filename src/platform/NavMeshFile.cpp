/*
 * Turns a navigation mesh into one run of bytes and back: a header of 40 bytes, then each filled
 * tile as a 32-bit size followed by its raw Detour data, then a checksum over all of that. Write
 * appends the fields with Put, and Read takes them in the same order through ByteCursor, so a
 * change of layout has to be made in both, with a new FORMAT_VERSION. Read tests the header and
 * checksum before it sets up the mesh, then copies, checks and adds the tiles one at a time.
 */
#include "platform/NavMeshFile.h"

#include "platform/NavMeshLimits.h"
#include "platform/NavPosition.h"
#include "platform/NavTileCheck.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

const char MAGIC[4] = {'B', 'N', 'A', 'V'};
const std::uint32_t FORMAT_VERSION = 1;

Result<void> Fail(const std::string& what) { return Result<void>::Fail("navigation mesh file: " + what); }

// Xors in each byte and then multiplies, wrapping at 64 bits, so both the values of the bytes and
// their order affect the result.
std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 1099511628211ULL;
    }
    return hash;
}

template <class T>
void Put(std::vector<unsigned char>& out, const T& value) {
    // The bytes go out in the machine's own order, so reading them back needs a machine with the
    // same byte order.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Reads plain values from a byte range; once a read runs past the end, every read fails.
class ByteCursor {
public:
    ByteCursor(const unsigned char* data, std::size_t size) : _data(data), _size(size) {}
    template <class T>
    bool Take(T& value) {
        // _offset never passes _size, so the subtraction cannot wrap. A failed read leaves both
        // value and _offset as they were.
        if (_size - _offset < sizeof(T)) return false;
        std::memcpy(&value, _data + _offset, sizeof(T));
        _offset += sizeof(T);
        return true;
    }
    bool Skip(std::size_t count) {
        if (_size - _offset < count) return false;
        _offset += count;
        return true;
    }
    const unsigned char* Here() const { return _data + _offset; }
    std::size_t Left() const { return _size - _offset; }

private:
    const unsigned char* _data;
    std::size_t _size;
    std::size_t _offset = 0;
};

}  // namespace

std::vector<unsigned char> NavMeshFile::Write(const dtNavMesh& mesh) {
    std::vector<unsigned char> out(MAGIC, MAGIC + sizeof(MAGIC));
    Put(out, FORMAT_VERSION);
    const dtNavMeshParams* params = mesh.getParams();
    for (float value : params->orig) Put(out, value);
    Put(out, params->tileWidth);
    Put(out, params->tileHeight);
    Put(out, static_cast<std::int32_t>(params->maxTiles));
    Put(out, static_cast<std::int32_t>(params->maxPolys));

    std::uint32_t tileCount = 0;
    // Uses the same test as the writing loop below; otherwise Read would expect a different number
    // of tiles than were written.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (mesh.getTile(i)->header != nullptr && mesh.getTile(i)->dataSize > 0) ++tileCount;
    Put(out, tileCount);
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile->header == nullptr || tile->dataSize <= 0) continue;
        Put(out, static_cast<std::uint32_t>(tile->dataSize));
        out.insert(out.end(), tile->data, tile->data + tile->dataSize);
    }
    // The sum is worked out before Put appends it, so it covers every byte except its own eight.
    Put(out, Checksum(out.data(), out.size()));
    return out;
}

// On failure the mesh may already be initialised and hold the tiles before the bad one, so the
// caller should not go on using it.
Result<void> NavMeshFile::Read(const std::vector<unsigned char>& bytes, dtNavMesh& mesh) {
    const std::size_t headerSize =
        sizeof(MAGIC) + sizeof(std::uint32_t) + 5 * sizeof(float) + 2 * sizeof(std::int32_t) + sizeof(std::uint32_t);
    // With at least 40 + 8 = 48 bytes the header reads below cannot run short, which is why their
    // results are ignored.
    if (bytes.size() < headerSize + sizeof(std::uint64_t))
        return Fail("too short (" + std::to_string(bytes.size()) + " bytes)");
    if (std::memcmp(bytes.data(), MAGIC, sizeof(MAGIC)) != 0) return Fail("not a navigation mesh");
    const std::size_t bodySize = bytes.size() - sizeof(std::uint64_t);
    std::uint64_t storedChecksum = 0;
    std::memcpy(&storedChecksum, bytes.data() + bodySize, sizeof(storedChecksum));

    ByteCursor cursor(bytes.data(), bodySize);
    cursor.Skip(sizeof(MAGIC));
    std::uint32_t version = 0;
    cursor.Take(version);
    // Tested before the checksum, so that data of another version is reported as that and not as
    // damage.
    if (version != FORMAT_VERSION)
        return Fail("format version " + std::to_string(version) + " is not the supported " +
                    std::to_string(FORMAT_VERSION));
    if (Checksum(bytes.data(), bodySize) != storedChecksum) return Fail("checksum does not match: the data is damaged");

    dtNavMeshParams params{};
    std::int32_t maxTiles = 0;
    std::int32_t maxPolygons = 0;
    std::uint32_t tileCount = 0;
    cursor.Take(params.orig[0]);
    cursor.Take(params.orig[1]);
    cursor.Take(params.orig[2]);
    cursor.Take(params.tileWidth);
    cursor.Take(params.tileHeight);
    cursor.Take(maxTiles);
    cursor.Take(maxPolygons);
    cursor.Take(tileCount);
    // Width and height travel in a vector to share the finite and range test. It also stops NaN,
    // which the comparisons with zero would let through.
    if (!NavPosition::IsValid(params.orig) ||
        !NavPosition::IsValid(glm::vec3(params.tileWidth, params.tileHeight, 0.0f)) || params.tileWidth <= 0.0f ||
        params.tileHeight <= 0.0f)
        return Fail("tile grid origin or size is not valid");
    // Has to come before init, which allocates its tile array by maxTiles.
    if (!NavMeshLimits::Fits(maxTiles, maxPolygons)) return Fail("tile or polygon capacity out of range");
    if (tileCount < 1 || tileCount > static_cast<std::uint32_t>(maxTiles))
        return Fail("tile count " + std::to_string(tileCount) + " out of range");
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolygons;
    if (dtStatusFailed(mesh.init(&params)))
        return Fail("could not set up a mesh of " + std::to_string(maxTiles) + " tiles");

    for (std::uint32_t i = 0; i < tileCount; ++i) {
        const std::string tileName = "tile " + std::to_string(i);
        std::uint32_t size = 0;
        if (!cursor.Take(size) || size > cursor.Left() ||
            size > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
            return Fail(tileName + " runs past the end of the data");
        // Each tile needs a buffer of its own: the mesh takes it over, and inside bytes a tile may
        // start at an unaligned place.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (data == nullptr) return Fail(tileName + ": out of memory");
        std::memcpy(data, cursor.Here(), size);
        cursor.Skip(size);
        Result<void> checked = NavTileCheck::Check(data, size, params);
        if (!checked) {
            dtFree(data);
            return Fail(tileName + ": " + checked.Error());
        }
        // With DT_TILE_FREE_DATA the mesh frees the buffer later, but only if the tile was added;
        // on failure it is still ours to free.
        if (dtStatusFailed(mesh.addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return Fail(tileName + " could not be added (a second tile at the same place)");
        }
    }
    if (cursor.Left() != 0) return Fail(std::to_string(cursor.Left()) + " bytes left over after the last tile");
    return Result<void>::Ok();
}
