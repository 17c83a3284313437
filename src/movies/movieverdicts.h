#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>

// Whether the files of the cache folder hold whole movies. Telling takes reading all of a
// compressed movie, so it is done off the caller's thread, and remembered for each version of a
// file (its size and modification time): a file is read once however often it is asked about,
// by the offline marks, a click or keeping every movie offline.
//
// Reads go one at a time, on a thread that runs only when the cores have nothing else to do:
// reading a full cache takes seconds of a core, which the window, the movie engine and the movie
// playing need more. A question a click waits on is read at once on a thread of its own, at the
// usual priority, whatever else is being read.
class MovieVerdicts : public QObject
{
    Q_OBJECT
public:
    using Answer = std::function<void(bool whole)>;

    explicit MovieVerdicts(QObject *parent = nullptr);
    ~MovieVerdicts() override;

    // Whether a whole movie stands at `path` now, if that is known without reading it: no file
    // there is known at once.
    std::optional<bool> known(const QString &path) const;
    // Calls `answer` with whether a whole movie stands at `path`: at once when that is known,
    // else on this thread once the file has been read, unless `context` is gone by then. An
    // urgent question (a click waits on it) is read before the others.
    void ask(const QString &path, QObject *context, Answer answer, bool urgent = false);
    // The program has just written the file at `path` whole (a download's complete body): it
    // counts as a whole movie without being read again, if it begins as a movie does.
    void vouch(const QString &path);

private:
    struct Version {
        qint64 size = -1; // -1: no file
        qint64 modifiedMs = 0;
        bool operator==(const Version &other) const
        {
            return size == other.size && modifiedMs == other.modifiedMs;
        }
    };
    struct Verdict {
        Version version;
        bool whole = false;
    };
    struct Waiter {
        QPointer<QObject> context;
        Answer answer;
    };

    // Reads for whoever can wait, and reads a click waits on.
    struct Lane {
        QList<QString> queue;
        bool reading = false;
        QThreadPool reader;
    };

    static Version versionOf(const QString &path);
    // Waiting in either lane to be read.
    bool queued(const QString &path) const;
    void checkNext();
    void checkNext(Lane &lane);
    void checked(Lane &lane, const QString &path, const Version &version, bool whole);
    void askAgain(Lane &lane, const QString &path);
    // Answers whoever waits on `path` if its verdict is now known; true if it was.
    bool answerWaiting(const QString &path);

    QHash<QString, Verdict> m_verdicts;
    QHash<QString, QList<Waiter>> m_waiting;
    Lane m_background;
    Lane m_urgent;
};
