#pragma once
// A picture as the bytes of a PNG file, for servers that hand out images.

#include <QBuffer>
#include <QImage>

#include <string>

namespace vantrel::test {

inline std::string pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace vantrel::test
