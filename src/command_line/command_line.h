// A program's command line, read with QCommandLineParser: its options, the conventional
// --help and --version, and usage errors of one line that name the program, followed by a
// hint to --help. Each program declares its options and checks their values itself.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

enum class TParseOutcome { Run, Help, Version, UsageError };

class TCommandLine {
  public:
    // synopsis: the usage lines, "Usage: program ..." first; description: what the program
    // does; epilogue: what follows the options, such as the exit statuses.
    TCommandLine(const QString& program, const QString& synopsis, const QString& description,
                 const QString& epilogue);

    void addFlag(const QString& name, const QString& help);
    void addValue(const QString& name, const QString& valueName, const QString& help);

    // Reads arguments (without the program name). Help and Version win over any mistake and
    // leave the text to print in message; UsageError leaves the message to print. On Run,
    // read the options with the functions below.
    TParseOutcome parse(const QStringList& arguments, QString& message);
    // Refuses the arguments for a mistake found in their values.
    TParseOutcome usageError(const QString& error, QString& message) const;

    bool isSet(const QString& name) const { return FParser.isSet(name); }
    // The last value given.
    QString value(const QString& name) const { return FParser.value(name); }
    qsizetype count(const QString& name) const { return FParser.values(name).size(); }
    // The names of the options given, in their order, each as often as it was given.
    QStringList given() const { return FParser.optionNames(); }

    // A file name option: false with error set when it was given empty, which would otherwise
    // read as "no file".
    bool fileName(const QString& name, QString& path, QString& error) const;

  private:
    QString argumentError(const QStringList& arguments) const;
    bool isValueOption(const QString& argument) const;

    QCommandLineParser FParser;
    QString FProgram;
    QString FSynopsis;
    QString FEpilogue;
    QStringList FValueOptions;
};

// Sets message to the usage error's text: one line naming the program, then a hint to --help.
TParseOutcome RefuseUsage(const QString& program, const QString& error, QString& message);

// Writes text to stream in the local encoding, as both programs print everything.
void PrintText(std::FILE* stream, const QString& text);

// Both programs end a usage error with this status, and help and version with 0.
constexpr int UsageErrorStatus = 2;

// For an outcome other than Run, prints message where it belongs (standard output for help
// and version, standard error for a usage error) and gives the exit status.
std::optional<int> EarlyExit(TParseOutcome outcome, const QString& message);

// "a, b or c": the alternatives an option takes, for its help and its errors.
QString Alternatives(const QStringList& values);

// The program's arguments, without its name, as the bytes given. Qt reads them as UTF-8
// whatever the locale, so a byte sequence that is not UTF-8 would reach the file system
// changed: false with error set (naming the argument) for such an argument.
bool ArgumentsFromArgv(int argc, const char* const argv[], QStringList& arguments, QString& error);

// At most a short start of a value, quoted, for a message about it.
QString QuotedStart(const QString& value);
