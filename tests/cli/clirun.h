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

inline Outcome runProgram(const QString &program, const QStringList &arguments,
                          const QString &workingDir = QString(), const char *language = nullptr)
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
    process.waitForFinished(20000);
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
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
