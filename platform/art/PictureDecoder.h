#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QThreadPool;

namespace tl {

// Turns one picture file into the pixels it is shown at: read through the check that refuses
// what is not a regular file (a named pipe is never opened), JPEG or PNG by its content,
// scaled once, as it is decoded (the JPEG library's own scaling, then an exact resampling),
// and of that only a part where a part is asked for. Safe on any thread; holds no state.
class PictureDecoder {
public:
    struct Wanted {
        QString path;
        QSize pixels; // the whole picture's size wanted; empty: the file's own
        QRect part;   // of those pixels, the part wanted; null: all
    };
    struct Result {
        QImage image; // null when the file could not be decoded
        QString fault;
        QRect rect; // where the image lies in the whole picture, of size `whole`
        QSize whole;
    };

    // `opaque` and `alpha`: the formats the platform's pixmaps keep, without and with
    // transparency. A large JPEG decodes in bands shared with `bandHelpers` when given; the
    // answer is the same either way.
    static Result decode(const Wanted &wanted, QImage::Format opaque, QImage::Format alpha,
                         QThreadPool *bandHelpers = nullptr);

    // The faults that say the file's data is broken, as the warnings name them.
    static QString damaged();
    static QString cutOff();
};

} // namespace tl
