#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QWidget;

// One program per data folder, as desktop programs do: the first copy started on a folder
// holds an advisory lock on a lock file in it for as long as it runs (the system drops the
// lock when the process ends, however it ends, so a crash never blocks the next start), and
// listens on a local socket named after the folder. A later start on the same folder (the same
// canonical path) asks that copy to come to the front and ends; a start on another folder runs
// on its own.
namespace platform {

class RaiseServer;

class SingleInstance
{
public:
    enum class Claim {
        First,       // this copy holds the folder
        HandedOver,  // another copy holds it and came to the front: end now, successfully
        NoAnswer,    // another copy holds it but did not answer in time
        Unprotected, // the lock file cannot be used (see problem()): runs without the lock
    };

    explicit SingleInstance(const QString &dataFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Takes the folder's lock, or hands a raise request to the copy that holds it, waiting up
    // to `waitMs` for a copy that is still starting (or ending). Needs no QCoreApplication, so
    // a second copy ends before it has set up a window system.
    Claim claim(int waitMs = 10000);

    // The first copy's side, once the QCoreApplication exists: a server whose raiseRequested()
    // fires for every later start on the folder. Null when this copy does not hold the folder.
    std::unique_ptr<RaiseServer> listen();

    // Why the folder could not be locked (Unprotected), for a message.
    QString problem() const { return m_problem; }
    QString folder() const { return m_folder; }

    // The lock file's name in the data folder.
    static QString lockFileName();
    // The local socket of a folder: in the temporary folder, named after a hash of the user
    // and the folder's canonical path.
    static QString socketPath(const QString &canonicalFolder);

private:
    bool tryLock();
    bool askToRaise(int waitMs) const;

    QString m_folder; // canonical
    QString m_socket;
    QString m_problem;
    int m_lock = -1;
    bool m_opened = false;
};

// The first copy's listening end.
class RaiseServer final : public QObject
{
    Q_OBJECT
public:
    explicit RaiseServer(const QString &socketPath);
    ~RaiseServer() override;

    bool isListening() const;

Q_SIGNALS:
    // A later start asked for the window. The answer goes back once the handlers have run.
    void raiseRequested();

private:
    void answer();

    std::unique_ptr<QLocalServer> m_server;
};

// Shows the window, restores it when minimized, raises it and asks for the focus.
void bringToFront(QWidget *window);

} // namespace platform
