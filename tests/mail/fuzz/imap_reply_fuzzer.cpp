// libFuzzer target for the IMAP response reader: whatever bytes a server sends, the scan ends
// within the limits and reading what it delimits gives views inside the response, never a
// crash, a hang or a read past the end.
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

void Read(QByteArrayView response) {
    const TImapResponse read = ReadImapResponse(response);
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView received(data, qsizetype(size));
    Read(received.endsWith("\r\n") ? received : QByteArrayView());
    const TImapResponseScan scan = ScanImapResponse(received);
    if (scan.state == TImapResponseScan::Complete) {
        Check(scan.length >= 1 && scan.length <= received.size());
        Check(scan.length <= MaxImapLineLength + MaxImapLiteralSize);
        Check(received[scan.length - 1] == '\n');
        Read(received.first(scan.length));
    }
    return 0;
}
