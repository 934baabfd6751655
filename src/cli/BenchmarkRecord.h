#pragma once

#include "render/PassTimer.h"

#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QIODevice;

// The figures of a rendering benchmark run, one entry per frame: summarized
// into the table a user reads at the end of the run, and written out whole as
// JSON or CSV for other tools.
class BenchmarkRecord
{
public:
    using Pass = PassTimer::Pass;
    static constexpr int passCount = PassTimer::passCount;
    static QString passName(Pass pass);   // "objects", "labels", "outline", "pick"
    static QString framesText(int count); // "1 frame", "3 frames"

    using Frame = PassTimer::Frame;

    // What was measured, so that two runs compare from their files alone.
    struct Setup
    {
        QString version;  // the program's
        QString renderer; // "OpenGL 4.5 (llvmpipe)"
        QString view;     // as --view names it
        QString outline;  // the outline method, as --outline names it
        int outlineWidth = 0;
        bool split = false;
        QSize windowSize; // in logical pixels
        double pixelRatio = 1.0;
    };

    struct Summary
    {
        int count = 0;
        double minimum = 0, median = 0, percentile95 = 0, percentile99 = 0, maximum = 0;
    };
    // Percentiles by linear interpolation between the closest ranks: the value
    // at position p/100 * (n - 1) of the sorted values, as NumPy's default and
    // spreadsheets' PERCENTILE.INC give. Empty input: count 0, all zero.
    static Summary summarize(std::vector<double> values);

    void add(const Frame &frame);
    void setSeconds(double seconds); // wall-clock length of the measured run
    void setSetup(const Setup &setup) { measuredSetup = setup; }
    int frameCount() const;
    const Frame &frameAt(int index) const { return frames[std::size_t(index)]; }
    double framesPerSecond() const; // frames / seconds, 0 when seconds is 0
    Summary cpuSummary() const;
    Summary gpuSummary() const;
    Summary passSummary(Pass pass) const; // over the frames where the pass ran

    // Plain text lines: frames, seconds, frames per second and renderer; a
    // header; one row each for the CPU frame, the GPU frame and every pass
    // that ran, a pass that ran on fewer frames than the run has saying on
    // how many. Milliseconds with 3 decimals, in aligned columns. Last, on a
    // software rasterizer, a line saying that its passes' times cannot be
    // told apart.
    QString table() const;

    // The setup, the seconds and the frames per second, then every frame's
    // figures, frames numbered from 0: in JSON the setup's and the run's
    // figures are top-level keys, in CSV "# key: value" lines before the
    // column header. A pass that did not run on a frame is absent from that
    // frame's JSON "passes" and an empty CSV field. Numbers read back
    // exactly and always use '.' as decimal point. Both return false when
    // the device fails to take the whole text.
    bool writeJson(QIODevice &device) const;
    bool writeCsv(QIODevice &device) const;

private:
    Summary summaryOf(double Frame::*figure) const;

    std::vector<Frame> frames;
    double measuredSeconds = 0;
    Setup measuredSetup;
};
