#include "updatecheck.h"

#include "app/apppaths.h"
#include "app/inifile.h"
#include "app/platforminfo.h"
#include "db/filebytes.h"
#include "httpfetch.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace maintenance {

namespace {

// Fixed-width fields, most significant first, so a later time in this format is always the greater
// string.
const QString StampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QUrl fileOnServer(const QUrl &server, const QString &fileName)
{
    QUrl url = server;
    // setPath replaces any path of the configured server URL; scheme, host and port are kept.
    url.setPath(QStringLiteral("/soubory/") + fileName);
    return url;
}

UpdateResult failed(UpdateResult result, QChar code, const QString &reason)
{
    result.result = code;
    result.reason = reason;
    return result;
}

UpdateResult fetchFailure(UpdateResult result, const Fetched &fetched)
{
    // Only a missing connection becomes E; a bad status or a cut transfer becomes N.
    return failed(std::move(result),
                  fetched.outcome == Fetched::Outcome::NoConnection ? u'E' : u'N', fetched.detail);
}

void writeLog(const QString &path, const UpdateResult &result)
{
    // The two stamps are written as Latin-1 with CRLF line ends, replacing any earlier log.
    vk::writeFileBytes(path, ("Verze programu: " + result.localStamp +
                              "\r\nVerze internet: " + result.publishedStamp + "\r\n")
                                 .toLatin1());
}

} // namespace

UpdateSettings updateSettingsOf(const app::AppPaths &paths, const QString &programFile)
{
    app::IniFile ini = paths.programSettings();
    ini.load();
    UpdateSettings settings;
    settings.server = QUrl(ini.value(QStringLiteral("Update"), QStringLiteral("Server")).trimmed());
    settings.folder = paths.ownDir();
    settings.programFile = programFile;
    return settings;
}

QString publishedStamp(const QString &line, const QString &programFileName)
{
    QString marked = line;
    // Both markers become bars, so in "x VOVUVAKOR.EXE <stamp>.000 y" the stamp is the text
    // between the first two bars.
    marked.replace(programFileName, QStringLiteral("|"), Qt::CaseInsensitive);
    marked.replace(QStringLiteral(".000"), QStringLiteral("|"));
    const qsizetype bar = marked.indexOf(u'|');
    if (bar < 0)
        return {};
    // The pattern is compiled once; it trims whitespace and control characters, including a CR
    // left by CRLF line ends.
    static const QRegularExpression edges(QStringLiteral("^[\\s\\x00-\\x1f]+|[\\s\\x00-\\x1f]+$"));
    return marked.mid(bar + 1).section(u'|', 0, 0).remove(edges);
}

UpdateResult checkForUpdate(const UpdateSettings &settings, bool fetchInstaller)
{
    UpdateResult result;
    // The local stamp is formatted with StampFormat so the string comparison below holds.
    result.localStamp = platform::fileDateTime(settings.programFile).toString(StampFormat);
    // A missing or host-less server fails as E before any network call.
    if (!settings.server.isValid() || settings.server.host().isEmpty())
        return failed(result, u'E',
                      QStringLiteral("Adresa serveru aktualizací není nastavena (vovuvaKOR.ini, "
                                     "sekce Update, klíč Server)."));
    const QString versionFile =
        settings.folder + u'/' + settings.packageName + QStringLiteral(".ver");
    // The old version file is removed first, so a failed fetch cannot leave it to be read.
    QFile::remove(versionFile); // a stale version file is never used
    const Fetched version = fetchFile(
        fileOnServer(settings.server, settings.packageName + QStringLiteral(".ver")), versionFile,
        {settings.versionMaxBytes, QDeadlineTimer(settings.versionDeadlineMs)});
    if (version.outcome != Fetched::Outcome::Saved)
        return fetchFailure(result, version);

    const QString text = QString::fromLatin1(vk::readFileBytes(versionFile));
    QStringList lines = text.split(u'\n');
    // A trailing newline would add an empty last entry; dropping it keeps the count to real lines.
    if (text.endsWith(u'\n'))
        lines.removeLast();
    if (lines.size() < 2)
        return failed(result, u'N', QStringLiteral("Soubor verze nemá druhý řádek."));
    result.publishedStamp = publishedStamp(lines[1], settings.programFileName);
    // only a real date and time names a build; anything else on the line is no newer one
    const bool stamped = QDateTime::fromString(result.publishedStamp, StampFormat).isValid();
    // An equal or older stamp gives N, as does one that does not parse as StampFormat.
    result.result = stamped && result.publishedStamp > result.localStamp ? u'A' : u'N';
    if (!stamped)
        result.reason = QStringLiteral("Zveřejněná verze nemá platné datum a čas.");
    else if (result.result == u'N')
        result.reason = QStringLiteral("Zveřejněná verze není novější.");
    // The log is written only once a version file has been read; earlier failures return before
    // this.
    writeLog(settings.folder + QStringLiteral("/verze.log"), result);

    if (result.result == u'A' && fetchInstaller) {
        result.installerPath =
            settings.folder + u'/' + settings.packageName + QStringLiteral(".exe");
        // Removing the old installer ensures no stale one is left under this path.
        QFile::remove(result.installerPath);
        const Fetched installer =
            fetchFile(fileOnServer(settings.server, settings.packageName + QStringLiteral(".exe")),
                      result.installerPath,
                      {settings.installerMaxBytes, QDeadlineTimer(settings.installerDeadlineMs)});
        if (installer.outcome != Fetched::Outcome::Saved) {
            // The path is cleared so a caller never gets the path of an installer that was not
            // saved.
            result.installerPath.clear();
            return failed(result, installer.outcome == Fetched::Outcome::NoConnection ? u'E' : u'I',
                          installer.detail);
        }
        QFile::setPermissions(result.installerPath,
                              QFile::permissions(result.installerPath) | QFile::ExeOwner);
    }
    return result;
}

} // namespace maintenance
