#pragma once

// Runs vovuvakor-cli as a user would and keeps what it said.

#include <QProcess>
#include <QString>
#include <QStringList>

struct Outcome {
    int exitCode = -1;
    QString output;
    QString errors;
};

// A run that does not end within `seconds` is killed and fails.
inline Outcome runProgram(const QString &program, const QStringList &arguments,
                          const QString &workingDir = QString(), const char *language = nullptr,
                          int seconds = 20)
{
    QProcess process;
    if (language) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(language));
        environment.remove(QStringLiteral("LC_ALL"));
        process.setProcessEnvironment(environment);
    }
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished();
        return {-1, QString::fromUtf8(process.readAllStandardOutput()),
                QStringLiteral("%1 did not end within %2 s").arg(program).arg(seconds)};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

inline Outcome runCli(const QStringList &arguments, const QString &workingDir = QString(),
                      const char *language = nullptr)
{
    return runProgram(QStringLiteral(VK_CLI_PATH), arguments, workingDir, language);
}

// What a tool (pdftotext, pdfinfo) writes to its standard output.
inline QString runTool(const QString &program, const QStringList &arguments)
{
    return runProgram(program, arguments).output;
}
