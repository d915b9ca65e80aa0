// libFuzzer target for the IMAP response reader: whatever bytes a server sends, and however they
// are split across reads, the reader ends the first response within the limits at the same
// point, and reading it gives views inside the response, never a crash, a hang or a read past
// the end.
#include "mail/imap_reply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckInside(QByteArrayView view, QByteArrayView response) {
    Check(view.empty() || (view.data() >= response.data() &&
                           view.data() + view.size() <= response.data() + response.size()));
}

void Read(const TImapReader& reader, QByteArrayView response) {
    const TImapResponse read = reader.Read(response);
    if (read.kind == TImapResponseKind::Malformed) {
        Check(!read.problem.isEmpty());
        return;
    }
    for (const QByteArrayView view : {read.tag, read.code, read.codeArguments, read.text}) {
        CheckInside(view, response);
    }
    Check(read.number >= 0);
    Check(!read.unseen || *read.unseen >= 0);
    Check(read.mailbox.size() <= response.size());
    Check(!read.section || read.section->size() <= response.size());
    Check(!read.uid || *read.uid > 0);
    Check(read.found.size() <= response.size() / 2);
    for (const quint32 number : read.found) Check(number > 0);
}

// The scan of received when its octets arrive in two reads, the first of split octets.
TImapResponseScan ScanSplit(TImapReader& reader, QByteArrayView received, qsizetype split) {
    const TImapResponseScan first = reader.Scan(received.first(split));
    return first.state == TImapResponseScan::Incomplete ? reader.Scan(received) : first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView received(data, qsizetype(size));
    TImapReader whole;
    const TImapResponseScan scan = whole.Scan(received);
    // The first octet chooses where the second reader's first read ends.
    TImapReader split;
    const TImapResponseScan splitScan =
        ScanSplit(split, received, received.isEmpty() ? 0 : data[0] % (received.size() + 1));
    Check(splitScan.state == scan.state && splitScan.length == scan.length);
    if (scan.state == TImapResponseScan::Complete) {
        Check(scan.length >= 1 && scan.length <= received.size());
        Check(scan.length <= MaxImapLineLength + MaxImapLiteralSize);
        Check(received[scan.length - 1] == '\n');
        // From a copy, as the connection reads it.
        const QByteArray response = received.first(scan.length).toByteArray();
        Read(whole, response);
        Read(split, response);
    }
    return 0;
}
