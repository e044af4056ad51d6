#include "singleinstance.h"

#include "textfile.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray raiseRequest = "raise\n";
const QByteArray raisedAnswer = "raised\n";

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes a descriptor when it goes out of scope.
struct ScopedFd
{
    int fd;
    ~ScopedFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder)
{
    const QFileInfo info(dataFolder);
    m_folder = info.canonicalFilePath();
    if (m_folder.isEmpty())
        m_folder = info.absoluteFilePath();
    m_socket = socketPath(m_folder);
}

SingleInstance::~SingleInstance()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

QString SingleInstance::lockFileName()
{
    return QStringLiteral(".veltara.lock");
}

QString SingleInstance::socketPath(const QString &canonicalFolder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(quint64(::getuid())) + '\0');
    hash.addData(QFile::encodeName(canonicalFolder));
    const QString name = QStringLiteral("veltara2-") + QString::fromLatin1(hash.result().toHex().left(32));
    // A socket's path has a small limit (108 bytes on Linux).
    const QString inTemp = joinPath(QDir::tempPath(), name);
    return QFile::encodeName(inTemp).size() < qsizetype(sizeof(sockaddr_un::sun_path)) ? inTemp
                                                                                       : QStringLiteral("/tmp/") + name;
}

// Opens the lock file once. Reading is enough for an advisory lock, so a read-only lock file
// serves as well, and so does a folder standing in its place. A link, a pipe or a device is
// never opened: running without the lock beats hanging on it or writing through it.
bool SingleInstance::tryLock()
{
    if (!m_opened) {
        m_opened = true;
        const QByteArray path = QFile::encodeName(joinPath(m_folder, lockFileName()));
        struct stat info;
        if (::lstat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
            m_problem = QStringLiteral("%1 is not a plain file").arg(QFile::decodeName(path));
            return false;
        }
        int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EISDIR)
            fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            m_problem = QStringLiteral("%1: %2").arg(QFile::decodeName(path), systemError(errno));
            return false;
        }
        m_lock = fd;
    }
    return m_lock >= 0;
}

SingleInstance::Claim SingleInstance::claim(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (!tryLock())
            return Claim::Unprotected;
        if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0)
            return Claim::First;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_problem = QStringLiteral("%1: %2").arg(joinPath(m_folder, lockFileName()), systemError(errno));
            ::close(m_lock);
            m_lock = -1;
            return Claim::Unprotected;
        }
        // Held: the copy holding it answers once it listens; one still starting (or ending)
        // is waited for.
        if (askToRaise(int(deadline.remainingTime())))
            return Claim::HandedOver;
        if (deadline.hasExpired())
            return Claim::NoAnswer;
        ::usleep(5000);
    }
}

// Plain sockets: this runs before (and, in a second copy, instead of) the Qt event machinery.
bool SingleInstance::askToRaise(int waitMs) const
{
    const QByteArray path = QFile::encodeName(m_socket);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const ScopedFd socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (socket.fd < 0 || ::connect(socket.fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return false;
    if (::send(socket.fd, raiseRequest.constData(), size_t(raiseRequest.size()), MSG_NOSIGNAL) != raiseRequest.size())
        return false;
    const QDeadlineTimer deadline(waitMs);
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 64) {
        pollfd ready{socket.fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(deadline.remainingTime()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        char buffer[64];
        const ssize_t got = ::read(socket.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        answer.append(buffer, got);
    }
    return answer == raisedAnswer;
}

std::unique_ptr<RaiseServer> SingleInstance::listen()
{
    if (m_lock < 0)
        return nullptr;
    return std::make_unique<RaiseServer>(m_socket);
}

RaiseServer::RaiseServer(const QString &socketPath) : m_server(std::make_unique<QLocalServer>())
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the copy holding the folder's lock listens here, so a socket file already there was
    // left by a copy that ended without closing it (a crash, kill -9).
    QLocalServer::removeServer(socketPath);
    if (!m_server->listen(socketPath))
        qWarning("Veltara 2: later starts on this data folder cannot reach this window (%s)",
                 qPrintable(m_server->errorString()));
    connect(m_server.get(), &QLocalServer::newConnection, this, &RaiseServer::answer);
}

RaiseServer::~RaiseServer() = default;

bool RaiseServer::isListening() const
{
    return m_server->isListening();
}

void RaiseServer::answer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto serve = [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64)
                    socket->abort();
                return;
            }
            if (socket->readLine(64) == raiseRequest) {
                Q_EMIT raiseRequested();
                socket->write(raisedAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, serve);
        if (socket->bytesAvailable() > 0)
            serve();
    }
}

void bringToFront(QWidget *window)
{
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace platform
