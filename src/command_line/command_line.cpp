#include "command_line/command_line.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace {

constexpr qsizetype QuotedLength = 24;

// The bytes of an argument as a message can show them: printable ASCII as itself, any other
// byte as \xHH.
QString escapedBytes(const QByteArray& bytes) {
    QString shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += QChar(byte);
        } else {
            shown += QStringLiteral("\\x%1").arg(byte, 2, 16, QChar('0'));
        }
    }
    return shown;
}

}  // namespace

TCommandLine::TCommandLine(const QString& program, const QString& synopsis,
                           const QString& description, const QString& epilogue)
    : FProgram(program), FSynopsis(synopsis), FEpilogue(epilogue) {
    FParser.setApplicationDescription(description);
    // Options are read from the raw arguments, so Qt's own (-platform ...) are not among them.
    FParser.addOption({{"h", "help"}, "show this text and exit"});
    FParser.addOption({"version", "show the version and exit"});
}

void TCommandLine::addFlag(const QString& name, const QString& help) {
    FParser.addOption({name, help});
}

void TCommandLine::addValue(const QString& name, const QString& valueName, const QString& help) {
    FParser.addOption({name, help, valueName});
    FValueOptions << name;
}

TParseOutcome TCommandLine::parse(const QStringList& arguments, QString& message) {
    const bool parsed = FParser.parse(QStringList{FProgram} + arguments);
    if (FParser.isSet("help")) {
        // Qt's first line names the program as started; the synopsis says more.
        const QString qtHelp = FParser.helpText();
        message = FSynopsis + "\n" + qtHelp.mid(qtHelp.indexOf('\n')) + "\n" + FEpilogue;
        return TParseOutcome::Help;
    }
    if (FParser.isSet("version")) {
        message = FProgram + " " FTLCD_VERSION "\n";
        return TParseOutcome::Version;
    }
    if (!parsed) return usageError(argumentError(arguments), message);
    const QStringList words = FParser.positionalArguments();
    if (!words.isEmpty()) return usageError("unknown option \"" + words.first() + "\"", message);
    return TParseOutcome::Run;
}

TParseOutcome TCommandLine::usageError(const QString& error, QString& message) const {
    return RefuseUsage(FProgram, error, message);
}

bool TCommandLine::fileName(const QString& name, QString& path, QString& error) const {
    if (!FParser.isSet(name)) return true;
    path = FParser.value(name);
    if (!path.isEmpty()) return true;
    error = "--" + name + " needs a file name, not an empty one";
    return false;
}

// Qt's own error texts list every problem in a sentence of their own; this says the first,
// in the words the programs use for every other mistake.
QString TCommandLine::argumentError(const QStringList& arguments) const {
    const QStringList unknown = FParser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // Qt names an option without its dashes, and a single-dash word letter by letter.
        const QString& name = unknown.first();
        const auto given = std::find_if(arguments.begin(), arguments.end(), [&](const QString& a) {
            return a == "--" + name || a.startsWith("--" + name + "=") ||
                   (a.startsWith('-') && !a.startsWith("--") && a.contains(name));
        });
        const QString shown = given == arguments.end() ? name : given->section('=', 0, 0);
        return "unknown option \"" + shown + "\"";
    }
    // A value option takes the next argument whatever it is, so only the last can lack one.
    if (!arguments.isEmpty() && isValueOption(arguments.last()))
        return arguments.last() + " needs a value";
    for (const QString& argument : arguments) {
        const qsizetype equals = argument.indexOf('=');
        if (argument.startsWith("--") && equals > 0 && !isValueOption(argument.left(equals)))
            return argument.left(equals) + " takes no value";
    }
    QString error = FParser.errorText();
    if (error.endsWith('.')) error.chop(1);
    return error;
}

bool TCommandLine::isValueOption(const QString& argument) const {
    return argument.startsWith("--") && FValueOptions.contains(argument.mid(2));
}

TParseOutcome RefuseUsage(const QString& program, const QString& error, QString& message) {
    message = program + ": " + error + "\nTry " + program + " --help.\n";
    return TParseOutcome::UsageError;
}

void PrintText(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

std::optional<int> EarlyExit(TParseOutcome outcome, const QString& message) {
    if (outcome == TParseOutcome::Run) return std::nullopt;
    const bool failed = outcome == TParseOutcome::UsageError;
    PrintText(failed ? stderr : stdout, message);
    return failed ? UsageErrorStatus : 0;
}

QString Alternatives(const QStringList& values) {
    if (values.size() < 2) return values.join(QString());
    return QCoreApplication::translate("CommandLine", "%1 or %2")
        .arg(values.mid(0, values.size() - 1).join(", "), values.last());
}

bool ArgumentsFromArgv(int argc, const char* const argv[], QStringList& arguments, QString& error) {
    arguments.clear();
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const QString argument = QFile::decodeName(bytes);
        if (QFile::encodeName(argument) != bytes) {
            error = "argument " + QString::number(i) + " (\"" + escapedBytes(bytes) +
                    "\") is not UTF-8, and a file name must be to reach the file system unchanged";
            return false;
        }
        arguments << argument;
    }
    return true;
}

QString QuotedStart(const QString& value) {
    if (value.size() <= QuotedLength) return "\"" + value + "\"";
    return "\"" + value.left(QuotedLength) + "\"... (" + QString::number(value.size()) +
           " characters)";
}
