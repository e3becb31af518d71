/*
 * Opens a stream of a chosen kind over given bytes, and lists the kinds with the differences tests
 * must allow for. The constructor builds the stream over memory or over a file in the temporary
 * folder and opens it, and the destructor closes it.
 */
#include "tests/support/StreamKinds.h"

#include "engine/core/FileStream.h"
#include "engine/core/MappedFileStream.h"
#include "engine/core/MemLinkStream.h"
#include "engine/core/MemoryStream.h"

const std::vector<StreamKindInfo>& AllStreamKinds() {
    static const std::vector<StreamKindInfo> kinds = {
        {StreamKind::Memory, "memory", 0, true},
        {StreamKind::Mapped, "mapped", 0, true},
        {StreamKind::File, "file", 3, false},
        {StreamKind::Linked, "linked", 0, true},
    };
    return kinds;
}

KindStream::KindStream(StreamKind kind, const std::string& bytes) : borrowed(bytes) {
    const PooledString name("kind");
    // A kind without a case here would leave stream null at the Open below.
    switch (kind) {
    case StreamKind::Memory:
        stream = std::make_unique<MemoryStream>(bytes.data(), uint32_t(bytes.size()), name);
        break;
    case StreamKind::Mapped:
        stream = std::make_unique<MappedFileStream>(dir.Write("data.bin", bytes).c_str());
        break;
    case StreamKind::File:
        stream = std::make_unique<FileStream>(dir.Write("data.bin", bytes).c_str(),
                                              FileStream::ModeRead, name);
        break;
    case StreamKind::Linked:
        // Uses the member copy, since the caller's bytes may be a temporary that ends before the
        // stream does.
        stream = std::make_unique<MemLinkStream>(borrowed.data(), uint32_t(borrowed.size()), name);
        break;
    }
    stream->Open();
}

KindStream::~KindStream() {
    // The stream is the last member and so is destroyed first, while the folder and the borrowed
    // bytes still exist.
    stream->Close();
}
