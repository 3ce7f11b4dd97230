#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// The text of an SQL script as the server receives it (cp1250), built line by line or read from
// a file, and its statements: the text split at every ';' that stands outside quoted text
// ('…', "…", `…`) and outside comments (-- and # to the end of the line, /* … */). Comments are
// left out of the statements; /*! … */ and /*+ … */ are code to the server and stay.
class Script {
public:
    Script() = default;
    static Script fromText(QByteArray cp1250Text);
    // Throws when the file cannot be read.
    static Script load(const QString &path);

    void addLine(const QString &line);
    // Writes the text as it stands; the file is replaced only when the whole write succeeded.
    void save(const QString &path) const;

    const QByteArray &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    QList<QByteArray> statements() const;

private:
    QByteArray m_text;
};

// The statements of a one-transaction script ("BEGIN;" … "commit;") without those two: its body,
// for a caller that sends it inside a transaction of its own.
QList<QByteArray> transactionBody(const Script &script);

// Whether the text holds one statement at most: no ';' outside quotes and comments but one at
// its end.
bool isSingleStatement(QByteArrayView cp1250Text);

// The words of the text's code in upper case (names, keywords, numbers), quoted texts and
// comments left out but what executable comments hold, ";" between statements.
QStringList statementWords(QByteArrayView cp1250Text);

} // namespace db
