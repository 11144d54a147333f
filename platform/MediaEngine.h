#pragma once
// The media engine the player drives: one open media at a time. Every
// operation answers with a result code, 0 for success and anything else for
// failure.
#include <QByteArray>
#include <cstdint>

class QWidget;

class MediaEngine {
public:
    virtual ~MediaEngine() = default;
};
