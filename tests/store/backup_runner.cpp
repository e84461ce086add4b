// Runs one backup of a catalogue. Given a step, it kills itself with SIGKILL the moment the
// backup reaches that step, as a killed program or a power cut would stop it; without one it
// runs to the end, unless the test kills it first. Says "started" before the backup begins.
#include "store/backup.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) return 2;
    const int stopAt = argc == 4 ? std::atoi(argv[3]) : -1;
    std::printf("started\n");
    std::fflush(stdout);
    const Status status =
        CompactAndBackUp(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                         [stopAt](BackupStep step) {
                             if (static_cast<int>(step) == stopAt) std::raise(SIGKILL);
                         });
    std::printf(status ? "done\n" : "failed\n");
    return status ? 0 : 1;
}
