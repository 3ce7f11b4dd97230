#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <stdexcept>

namespace vk {

// A failure that ends the user's action: its text is what the standard error box shows.
// Database, file and conversion failures all throw this (or a subclass).
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    const QString &message() const { return m_message; }

    // The library's own text, behind a Czech sentence saying what failed and what to check.
    static Error fileUnreadable(const QString &path, const QString &reason)
    {
        return Error(QStringLiteral("Soubor nelze přečíst: zkontrolujte, že existuje, je to soubor "
                                    "a smíte jej číst. Cannot open file %1. %2")
                         .arg(path, reason));
    }
    static Error fileUnwritable(const QString &path, const QString &reason)
    {
        const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        return Error(QStringLiteral("Soubor %1 nelze zapsat: zkontrolujte, že složka %2 existuje a "
                                    "smíte do ní zapisovat, a že místo na disku nedošlo. Cannot "
                                    "create file %1. %3")
                         .arg(QDir::toNativeSeparators(path), folder, reason));
    }

private:
    QString m_message;
};

} // namespace vk
