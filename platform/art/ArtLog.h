#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace tl {

// What the art owner did with each picture, in order, for anyone who wants to know which file
// was decoded, at what size, where and when (tests, a developer). The last entries only.
struct ArtEvent {
    enum class What {
        Asked,   // given to the workers
        Held,    // asked for later, held until the window's first frame
        Started, // held, and given to the workers once the first frame was over
        Dropped, // let go before any worker began it
        Decoded, // finished, on a worker or on the app's own thread
        Failed,  // could not be decoded: `fault` says why
        LetGo,   // kept, and let go to stay under the memory limit
    };
    What what;
    QString name;             // the picture's: "imagens/bg1.jpg"
    QString file;             // the file read, from the art folder: "imagens/bg1@4x.jpg"
    QSize pixels;             // the whole picture's size asked for; empty: the file's own
    QRect part;               // the part asked for; null: all
    bool later = false;       // asked for what a later frame may show
    bool onAppThread = false; // Decoded, Failed: decoded on the app's own thread
    qint64 atMs = 0;          // on the app's clock
    QString fault;
};

class ArtLog {
public:
    static constexpr qsizetype kKept = 4096;

    void add(ArtEvent event) {
        if (m_events.size() >= kKept)
            m_events.remove(0, kKept / 4);
        m_events.append(std::move(event));
    }
    const QList<ArtEvent> &events() const { return m_events; }
    void clear() { m_events.clear(); }
    // The events about a picture, by its name or the file read, and how many of a kind.
    QList<ArtEvent> of(const QString &nameOrFile) const {
        QList<ArtEvent> found;
        for (const ArtEvent &e : m_events) {
            if (e.name == nameOrFile || e.file == nameOrFile)
                found.append(e);
        }
        return found;
    }
    int count(ArtEvent::What what, const QString &nameOrFile) const {
        int n = 0;
        for (const ArtEvent &e : of(nameOrFile))
            n += e.what == what ? 1 : 0;
        return n;
    }

private:
    QList<ArtEvent> m_events;
};

} // namespace tl
