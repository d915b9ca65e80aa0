/*
 * Cuts the octets a server sends into single IMAP responses, then parses each into a
 * TImapResponse. TImapReader::Scan is called again as octets arrive: it finds where the response
 * ends, stepping over announced literals by their size, notes where each one lies, and enforces
 * the size limits. TImapReader::Read then walks the complete response with a TCursor, which
 * recognises literals by the noted offsets alone. Both share the reader's state, so Read belongs
 * after Scan has reported Complete and before the next Scan, which starts afresh. A broken line or
 * bad grammar comes out of Read as a response carrying nothing but its problem.
 */
#include "mail/imap_reply.h"

#include <algorithm>
#include <limits>

namespace {

constexpr char LineEnd[] = "\r\n";
constexpr qsizetype LineEndLength = 2;
// More digits than any count that fits 64 bits: the number is too large whatever they are.
constexpr qsizetype MaxDigits = 20;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal number of digits, or none when it does not fit 64 bits.
std::optional<quint64> DecimalValue(QByteArrayView digits) {
    // Leading zeros count as digits too, so 21 zeros give none rather than 0.
    if (digits.isEmpty() || digits.size() > MaxDigits) return std::nullopt;
    quint64 value = 0;
    for (const char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        const auto digit = quint64(c - '0');
        // Tested before the multiplication, which would wrap silently. With value
        // 1844674407370955161, a digit 5 gives exactly the 64-bit maximum and passes; for a digit
        // 6 the bound falls to 1844674407370955160 and the number is refused.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// A message's UID or number: 1 to 2^32 - 1.
std::optional<quint32> NonZeroNumber(QByteArrayView digits) {
    const std::optional<quint64> value = DecimalValue(digits);
    if (!value || *value == 0 || *value > std::numeric_limits<quint32>::max()) return std::nullopt;
    return quint32(*value);
}

// A count from 0 to 2^31 - 1, since it is held signed: 2147483647 is taken, 2147483648 gives none.
// Unlike NonZeroNumber it accepts 0, as in "* 0 EXISTS".
std::optional<qint32> Count(QByteArrayView digits) {
    const std::optional<quint64> value = DecimalValue(digits);
    if (!value || *value > quint64(std::numeric_limits<qint32>::max())) return std::nullopt;
    return qint32(*value);
}

// A literal announced at a line's end, "{n}" or "{n+}" before its CRLF: where its "{" is in the
// line, and its size, capped just above the limit so a huge one is refused without being believed.
struct TAnnouncement {
    qsizetype brace;
    qsizetype size;
};

// Looks only at the line's last "{". For "* 1 FETCH (BODY[] {12}\r\n", 24 octets long, body is the
// first 21 octets, brace is 18 and digits is "12". A line ending otherwise, or with something
// other than digits in the braces, announces nothing and so ends the response.
std::optional<TAnnouncement> AnnouncedLiteral(QByteArrayView line) {
    if (!line.endsWith("}\r\n")) return std::nullopt;
    const QByteArrayView body = line.first(line.size() - LineEndLength - 1);
    const qsizetype brace = body.lastIndexOf('{');
    if (brace < 0) return std::nullopt;
    QByteArrayView digits = body.sliced(brace + 1);
    if (digits.endsWith('+')) digits.chop(1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), IsDigit))
        return std::nullopt;
    constexpr qsizetype Refused = MaxImapLiteralSize + 1;
    // Digits that overflow 64 bits still announce a literal, one that is too large. Taken as no
    // announcement, the line would end the response and the literal's octets would be read as
    // responses of their own.
    const std::optional<quint64> value = DecimalValue(digits);
    const bool tooLarge = !value || *value > quint64(MaxImapLiteralSize);
    return TAnnouncement{brace, tooLarge ? Refused : qsizetype(*value)};
}

// Ends in CRLF and holds no other CR, nor NUL.
bool WellEnded(QByteArrayView line) {
    // Scan ends a line at the first LF, so a lone LF fails here. The line never includes a
    // literal's octets, which may therefore hold CR and NUL.
    if (!line.endsWith(LineEnd)) return false;
    const QByteArrayView body = line.chopped(LineEndLength);
    return !body.contains('\r') && !body.contains('\0');
}

// Reads a response token by token; a literal's octets are taken whole, whatever they hold.
class TCursor {
  public:
    // Cuts the final CRLF, so the response must have at least two octets; Read makes sure of that
    // through FWellEnded. Nothing is cut at the front, which keeps the literals' offsets valid in
    // FText.
    TCursor(QByteArrayView response, const QList<TImapReader::TLiteral>& literals)
        : FText(response.first(response.size() - LineEndLength)), FLiterals(literals) {}

    bool AtEnd() const { return FPosition >= FText.size(); }
    char Peek() const { return AtEnd() ? '\0' : FText[FPosition]; }
    bool Take(char c) {
        // Peek gives NUL at the end as well, so without the AtEnd test Take('\0') would step past
        // the text.
        if (Peek() != c || AtEnd()) return false;
        ++FPosition;
        return true;
    }
    QByteArrayView Rest() {
        const QByteArrayView rest = FText.sliced(FPosition);
        FPosition = FText.size();
        return rest;
    }
    // A run of octets that are none of stops, nor a space, nor a control character.
    QByteArrayView Word(QByteArrayView stops = "(){%*\"\\]") {
        const qsizetype start = FPosition;
        while (!AtEnd()) {
            // Unsigned, because where char is signed the octets from 0x80 up would be negative and
            // pass for control characters. As it is, they belong to the word.
            const auto c = static_cast<unsigned char>(FText[FPosition]);
            if (c <= ' ' || c == 0x7f || stops.contains(char(c))) break;
            ++FPosition;
        }
        return FText.sliced(start, FPosition - start);
    }
    // Up to a closing bracket, which is left.
    QByteArrayView UpTo(char end) {
        const qsizetype start = FPosition;
        while (!AtEnd() && FText[FPosition] != end) ++FPosition;
        return FText.sliced(start, FPosition - start);
    }
    // An atom (with "]" allowed), a quoted string or a literal, as RFC 9051's astring.
    std::optional<QByteArray> AString() {
        if (Take('"')) return Quoted();
        if (Peek() == '{') return Literal();
        const QByteArrayView atom = Word("(){%*\"\\");
        if (atom.isEmpty()) return std::nullopt;
        return atom.toByteArray();
    }
    // An nstring: NIL is empty.
    std::optional<QByteArray> NString() {
        // Tells the atom NIL from the quoted string "NIL", which is three ordinary letters. A NIL
        // and an empty string both come back as an empty array; only something that is no string
        // at all gives none.
        if (Peek() != '"' && Peek() != '{') {
            const QByteArrayView atom = Word();
            if (atom.compare("NIL", Qt::CaseInsensitive) != 0) return std::nullopt;
            return QByteArray();
        }
        return AString();
    }
    // Any value of a FETCH item passed over: an atom, a string, a list of them, nested no deeper
    // than a body structure's.
    bool SkipValue(int depth = 0) {
        constexpr int MaxDepth = 16;
        if (!Take('(')) {
            if (Peek() == '"' || Peek() == '{') return AString().has_value();
            // The backslash is no stop here, so that flags pass: in "(\Seen \Answered)" each flag
            // is one word. An empty word means that no value is there, and fails.
            return !Word("()\"").isEmpty();
        }
        // Bounds the recursion, whose depth the server would otherwise choose: 16 lists inside one
        // another are read, a 17th fails.
        if (depth == MaxDepth) return false;
        bool more = !Take(')');
        while (more) {
            if (!SkipValue(depth + 1)) return false;
            more = !Take(')');
            if (more && !Take(' ')) return false;
        }
        return true;
    }

  private:
    // Called with the opening quote already taken. A backslash may only precede a quote or another
    // backslash and is dropped itself; any other escape, or a missing closing quote, gives none.
    std::optional<QByteArray> Quoted() {
        QByteArray value;
        while (!AtEnd()) {
            const char c = FText[FPosition++];
            if (c == '"') return value;
            if (c == '\\') {
                if (AtEnd() || (Peek() != '"' && Peek() != '\\')) return std::nullopt;
                value += FText[FPosition++];
            } else {
                value += c;
            }
        }
        return std::nullopt;
    }
    // Only a "{" that the reader found announcing a literal starts one.
    std::optional<QByteArray> Literal() {
        // Jumps from the "{" over the announcement and its CRLF straight behind the literal's
        // octets. The slice stays within FText because Scan completes a response only after a
        // further line has followed the literal.
        for (const TImapReader::TLiteral& literal : FLiterals) {
            if (literal.announced != FPosition) continue;
            FPosition = literal.start + literal.size;
            return FText.sliced(literal.start, literal.size).toByteArray();
        }
        return std::nullopt;
    }

    QByteArrayView FText;
    // Refers to the reader's own list, so a cursor must not outlive the Read that made it, nor may
    // the list change meanwhile.
    const QList<TImapReader::TLiteral>& FLiterals;
    qsizetype FPosition = 0;
};

// None means that the word is no condition, which is not yet an error: ReadUntagged goes on to
// look for the name of some data.
TImapCondition ConditionNamed(QByteArrayView word) {
    struct TNamed {
        const char* name;
        TImapCondition condition;
    };
    static constexpr TNamed Conditions[] = {{"OK", TImapCondition::Ok},
                                            {"NO", TImapCondition::No},
                                            {"BAD", TImapCondition::Bad},
                                            {"PREAUTH", TImapCondition::Preauth},
                                            {"BYE", TImapCondition::Bye}};
    for (const TNamed& named : Conditions) {
        if (word.compare(named.name, Qt::CaseInsensitive) == 0) return named.condition;
    }
    return TImapCondition::None;
}

QList<QByteArray> Capabilities(QByteArrayView atoms) {
    QList<QByteArray> capabilities;
    for (const QByteArray& atom : atoms.toByteArray().split(' ')) {
        // The list may start with a space, as what follows "* CAPABILITY" does, and splitting then
        // yields an empty piece. Names are kept in upper case, so "Idle" and "IDLE" become the
        // same entry.
        if (!atom.isEmpty()) capabilities << atom.toUpper();
    }
    return capabilities;
}

// Starts from a fresh response, so that no field read before the error was met gets out with it.
TImapResponse Malformed(const QString& problem) {
    TImapResponse response;
    response.problem = problem;
    return response;
}

// What follows the condition: an optional "[code arguments]", then the text.
TImapResponse ReadStatusText(TCursor& cursor, TImapResponse response) {
    // A bare "* OK" is accepted, with an empty text. For "* OK [CAPABILITY IMAP4rev1 IDLE] ready"
    // the code is CAPABILITY, its arguments are "IMAP4rev1 IDLE", which also fill the
    // capabilities, and the text is "ready".
    if (!cursor.AtEnd() && !cursor.Take(' '))
        return Malformed(TImapReader::tr("no space after the status"));
    if (cursor.Take('[')) {
        response.code = cursor.Word();
        if (response.code.isEmpty()) return Malformed(TImapReader::tr("an empty response code"));
        if (cursor.Take(' ')) response.codeArguments = cursor.UpTo(']');
        if (!cursor.Take(']'))
            return Malformed(TImapReader::tr("a response code without its \"]\""));
        cursor.Take(' ');
        if (response.code.compare("CAPABILITY", Qt::CaseInsensitive) == 0) {
            response.capabilities = Capabilities(response.codeArguments);
        }
    }
    response.text = cursor.Rest();
    return response;
}

// "(UNSEEN 3 MESSAGES 10)": every attribute's value is a number (or NIL, as APPENDLIMIT may
// be); only UNSEEN is kept, and it must fit 32 bits.
TImapResponse ReadStatusList(TCursor& cursor, TImapResponse response) {
    if (!cursor.Take(' ') || !cursor.Take('('))
        return Malformed(TImapReader::tr("no \"(\" before the STATUS list"));
    // Taking the ")" first lets an empty list "()" pass. In the loop exactly one space must part
    // two items, so a space before the ")" fails as an item without a name.
    bool more = !cursor.Take(')');
    while (more) {
        const QByteArrayView name = cursor.Word();
        if (name.isEmpty() || !cursor.Take(' '))
            return Malformed(TImapReader::tr("a STATUS item without a value"));
        const QByteArrayView value = cursor.Word();
        if (name.compare("UNSEEN", Qt::CaseInsensitive) == 0) {
            // NIL is not accepted for UNSEEN, unlike for the other attributes. Should UNSEEN come
            // twice, the last one counts.
            response.unseen = Count(value);
            if (!response.unseen) {
                // The value is the server's and may be nearly as long as a line, so at most
                // MaxDigits octets of it go into the message.
                return Malformed(
                    TImapReader::tr("an UNSEEN count that does not fit 32 bits: %1")
                        .arg(QString::fromLatin1(value.first(qMin(value.size(), MaxDigits)))));
            }
        } else if (value.compare("NIL", Qt::CaseInsensitive) != 0 && !DecimalValue(value)) {
            return Malformed(TImapReader::tr("a STATUS item whose value is not a number"));
        }
        more = !cursor.Take(')');
        if (more && !cursor.Take(' '))
            return Malformed(TImapReader::tr("a STATUS list without its \")\""));
    }
    if (!cursor.AtEnd()) return Malformed(TImapReader::tr("text after the STATUS list"));
    return response;
}

// "(UID 7 BODY[HEADER.FIELDS (FROM)]<0> {12}...)": the UID and the BODY section are kept; the
// section's name is the server's own spelling of what was asked, and only its brackets are read.
TImapResponse ReadFetchList(TCursor& cursor, TImapResponse response) {
    if (!cursor.Take(' ') || !cursor.Take('('))
        return Malformed(TImapReader::tr("no \"(\" before the FETCH list"));
    bool more = !cursor.Take(')');
    while (more) {
        // Both brackets are stops here, so "BODY[HEADER]" gives the name BODY and leaves the "["
        // to be taken next. A BODY without a "[" is an ordinary item, whose value is passed over.
        const QByteArrayView name = cursor.Word("(){%*\"\\[]");
        if (name.isEmpty()) return Malformed(TImapReader::tr("a FETCH item without a name"));
        const bool body = name.compare("BODY", Qt::CaseInsensitive) == 0 && cursor.Take('[');
        if (body) {
            // Steps over spaces and parentheses too, as in "HEADER.FIELDS (FROM)", where Word
            // would stop.
            cursor.UpTo(']');
            if (!cursor.Take(']'))
                return Malformed(TImapReader::tr("a FETCH section without its \"]\""));
            // The origin is optional, but once its "<" is there it must hold something and be
            // closed.
            if (cursor.Take('<') && (cursor.Word("<>").isEmpty() || !cursor.Take('>'))) {
                return Malformed(TImapReader::tr("a FETCH section's origin without its \">\""));
            }
        }
        if (!cursor.Take(' ')) return Malformed(TImapReader::tr("a FETCH item without a value"));
        if (body) {
            // A NIL section becomes an empty array, which still counts as present; an unset
            // section means that the response had none.
            response.section = cursor.NString();
            if (!response.section)
                return Malformed(TImapReader::tr("a FETCH section that is not a string"));
        } else if (name.compare("UID", Qt::CaseInsensitive) == 0) {
            response.uid = NonZeroNumber(cursor.Word());
            if (!response.uid)
                return Malformed(TImapReader::tr("a FETCH UID that is not a 32-bit number"));
        } else if (!cursor.SkipValue()) {
            return Malformed(TImapReader::tr("a FETCH item whose value cannot be read"));
        }
        more = !cursor.Take(')');
        if (more && !cursor.Take(' '))
            return Malformed(TImapReader::tr("a FETCH list without its \")\""));
    }
    if (!cursor.AtEnd()) return Malformed(TImapReader::tr("text after the FETCH list"));
    return response;
}

// "* SEARCH 2 84 882", or "* SEARCH" alone when nothing was found.
TImapResponse ReadSearchNumbers(TCursor& cursor, TImapResponse response) {
    // Each number needs its own space before it, so a space at the end of the line fails as a
    // missing number. The numbers keep the server's order, duplicates included.
    while (cursor.Take(' ')) {
        const std::optional<quint32> number = NonZeroNumber(cursor.Word());
        if (!number)
            return Malformed(TImapReader::tr("a SEARCH result that is not a 32-bit number"));
        response.found << *number;
    }
    if (!cursor.AtEnd()) return Malformed(TImapReader::tr("text after the SEARCH numbers"));
    return response;
}

// Reads what follows "* ". A leading digit decides first, then the conditions, then the names of
// data. A well-formed response of another name becomes Other rather than an error, since a server
// may send data that was not asked for.
TImapResponse ReadUntagged(TCursor& cursor) {
    TImapResponse response;
    response.kind = TImapResponseKind::Untagged;
    const QByteArrayView first = cursor.Word();
    if (!first.isEmpty() && IsDigit(first[0])) {
        const std::optional<qint32> number = Count(first);
        if (!number)
            return Malformed(TImapReader::tr("a message number that does not fit 32 bits"));
        if (!cursor.Take(' '))
            return Malformed(TImapReader::tr("no space after the message number"));
        const QByteArrayView name = cursor.Word();
        response.number = *number;
        response.data = name.compare("EXISTS", Qt::CaseInsensitive) == 0    ? TImapData::Exists
                        : name.compare("EXPUNGE", Qt::CaseInsensitive) == 0 ? TImapData::Expunge
                        : name.compare("FETCH", Qt::CaseInsensitive) == 0   ? TImapData::Fetch
                                                                            : TImapData::Other;
        if (response.data == TImapData::Fetch) return ReadFetchList(cursor, response);
        // What may follow the name is not read, for EXISTS and EXPUNGE as for any other name.
        return response;
    }
    response.condition = ConditionNamed(first);
    if (response.condition != TImapCondition::None) return ReadStatusText(cursor, response);
    if (first.compare("CAPABILITY", Qt::CaseInsensitive) == 0) {
        response.data = TImapData::Capability;
        response.capabilities = Capabilities(cursor.Rest());
        return response;
    }
    if (first.compare("STATUS", Qt::CaseInsensitive) == 0) {
        response.data = TImapData::Status;
        if (!cursor.Take(' '))
            return Malformed(TImapReader::tr("no mailbox in the STATUS response"));
        // The name may be an atom, a quoted string or a literal, so a mailbox with spaces or a
        // quote in its name arrives decoded.
        const std::optional<QByteArray> mailbox = cursor.AString();
        if (!mailbox) return Malformed(TImapReader::tr("no mailbox in the STATUS response"));
        response.mailbox = *mailbox;
        return ReadStatusList(cursor, response);
    }
    if (first.compare("SEARCH", Qt::CaseInsensitive) == 0) {
        response.data = TImapData::Search;
        return ReadSearchNumbers(cursor, response);
    }
    // The word is also empty when a stop character comes first, as in "* (".
    if (first.isEmpty()) return Malformed(TImapReader::tr("nothing after \"* \""));
    response.data = TImapData::Other;
    return response;
}

}  // namespace

TImapResponseScan TImapReader::Scan(QByteArrayView received) {
    // The last response is done with, so its offsets and literals are forgotten and received must
    // now begin with the next one. Until completion each call must get the same octets at the
    // front, with the new ones appended, since FPosition counts from there. The two failures are
    // not reset: later calls return them again.
    if (FState == TImapResponseScan::Complete) *this = TImapReader();
    while (FState == TImapResponseScan::Incomplete) {
        // Takes as much of the pending literal as has arrived, without looking for a line end in
        // it. Outside a literal FLiteralRest is 0 and nothing moves.
        const qsizetype literalPart = qMin(FLiteralRest, received.size() - FPosition);
        FPosition += literalPart;
        FLiteralRest -= literalPart;
        if (FLiteralRest > 0) break;
        // The line's end is looked for where no earlier call looked, as far as the limit allows.
        const qsizetype room = MaxImapLineLength - (FPosition - FLiteralOctets);
        // room is what the limit leaves for octets outside literals. After a first line of 24
        // octets and its literal of 12, FPosition is 36 and FLiteralOctets 12, so 24 octets are
        // used up.
        const QByteArrayView unsearched =
            received.sliced(FPosition).first(qMin(room, received.size() - FPosition));
        const qsizetype newline = unsearched.indexOf('\n');
        if (newline < 0) {
            FPosition += unsearched.size();
            // The allowance is spent and no line end was in it. Failing at once keeps a server
            // from making the buffer grow without end.
            if (unsearched.size() == room) FState = TImapResponseScan::LineTooLong;
            break;
        }
        FPosition += newline + 1;
        LineEnded(received.sliced(FLineStart, FPosition - FLineStart));
    }
    // The length is given only for a complete response: it is how many octets from the front
    // belong to it, literals and final CRLF included.
    return {FState, FState == TImapResponseScan::Complete ? FPosition : 0};
}

void TImapReader::LineEnded(QByteArrayView line) {
    // One bad line marks the whole response, but the scan goes on to its end, so it is Read that
    // reports the problem and the next response is still found.
    FWellEnded = FWellEnded && WellEnded(line);
    const std::optional<TAnnouncement> announced = AnnouncedLiteral(line);
    if (!announced) {
        FState = TImapResponseScan::Complete;
        return;
    }
    // The limit holds for all literals of a response together, not for each alone. The sum cannot
    // overflow: it was within the limit before, and one announcement adds at most the limit plus
    // one.
    FLiteralOctets += announced->size;
    if (FLiteralOctets > MaxImapLiteralSize) {
        FState = TImapResponseScan::LiteralTooLarge;
        return;
    }
    // Offsets from the response's front, where FPosition is now just behind the line's CRLF. For
    // the 24-octet line above, announced is 18 and start is 24.
    FLiterals.append(
        {.announced = FLineStart + announced->brace, .start = FPosition, .size = announced->size});
    FLiteralRest = announced->size;
    // The response's next line begins behind the literal, at 36 in that example. With ")\r\n"
    // following, the response completes at 39 octets.
    FLineStart = FPosition + announced->size;
}

// Meant for the two failed states; whatever is not LiteralTooLarge gets the text for a line too
// long.
QString ScanProblem(TImapResponseScan::TState state) {
    if (state == TImapResponseScan::LiteralTooLarge) {
        return TImapReader::tr("a literal of more than %1 octets")
            .arg(QString::number(MaxImapLiteralSize));
    }
    return TImapReader::tr("a response longer than %1 octets outside its literals")
        .arg(QString::number(MaxImapLineLength));
}

// response must be exactly the octets that Scan completed last, since FWellEnded and FLiterals
// describe those and no others.
TImapResponse TImapReader::Read(QByteArrayView response) const {
    // Has to come before the cursor, which cuts two octets off the end without looking at them.
    if (!FWellEnded) return Malformed(TImapReader::tr("a line not ended by CRLF"));
    TCursor cursor(response, FLiterals);
    if (cursor.Take('+')) {
        TImapResponse continuation;
        continuation.kind = TImapResponseKind::Continuation;
        // The space is optional, so a bare "+" is a continuation request with an empty text.
        cursor.Take(' ');
        continuation.text = cursor.Rest();
        return continuation;
    }
    if (cursor.Take('*')) {
        if (!cursor.Take(' ')) return Malformed(TImapReader::tr("no space after \"*\""));
        return ReadUntagged(cursor);
    }
    TImapResponse tagged;
    tagged.kind = TImapResponseKind::Tagged;
    // A "+" cannot be part of a tag, while "]" can.
    tagged.tag = cursor.Word("(){%*\"\\+");
    if (tagged.tag.isEmpty())
        return Malformed(TImapReader::tr("no tag, \"*\" or \"+\" at the start"));
    if (!cursor.Take(' ')) return Malformed(TImapReader::tr("no space after the tag"));
    tagged.condition = ConditionNamed(cursor.Word());
    // PREAUTH and BYE are known conditions but valid only after "*", so behind a tag they are
    // refused like an unknown word.
    if (tagged.condition != TImapCondition::Ok && tagged.condition != TImapCondition::No &&
        tagged.condition != TImapCondition::Bad) {
        return Malformed(TImapReader::tr("no OK, NO or BAD after the tag"));
    }
    return ReadStatusText(cursor, tagged);
}
