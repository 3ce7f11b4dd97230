// Imports one weighbridge file again and again in the unattended mode and reports, as one line
// of JSON, the median and spread of the time from file to committed row.
//   vk_bench_import PORT DATABASE FILE [COUNT]
#include "app/dialogue.h"
#include "benchconnection.h"
#include "weighbridge/ticketimport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: vk_bench_import PORT DATABASE FILE [COUNT]\n");
        return 2;
    }
    db::Connection connection;
    connection.setSettings(benchSettings(argv[1], argv[2]));

    QTemporaryDir working;
    weighbridge::ImportSettings importSettings;
    importSettings.filePath = QString::fromLocal8Bit(argv[3]);
    importSettings.workingDir = working.path();
    importSettings.stationNo = QStringLiteral("99");
    importSettings.locale = QLocale(QLocale::Czech, QLocale::CzechRepublic);
    const int count = argc > 4 ? std::atoi(argv[4]) : 200;

    app::SilentDialogue dialogue;
    std::vector<double> milliseconds;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        weighbridge::importTicket(connection, importSettings, weighbridge::ImportMode::Automatic,
                                  dialogue);
        milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("{\"imports\": %d, \"median_ms\": %.2f, \"p10_ms\": %.2f, \"p90_ms\": %.2f}\n",
                count, milliseconds[milliseconds.size() / 2],
                milliseconds[milliseconds.size() / 10], milliseconds[milliseconds.size() * 9 / 10]);
    return 0;
}
