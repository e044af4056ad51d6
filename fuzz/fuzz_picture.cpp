// Feeds arbitrary bytes to the picture loader, as the strip, the viewer and Paint read a picture
// file. The check is a budget: whatever a file's header claims, one decode stays within a time
// and a memory limit, and what comes back is no larger than was asked for.
#include "fuzzsupport.h"
#include "paint/canvas.h"
#include "pictures/pictureloader.h"

#include <QElapsedTimer>
#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace {

// The heap taken since the input began, and its peak, by the sanitizer's allocation hooks (the
// decoders' own buffers included; image scaling may run on other threads).
std::atomic<qint64> liveBytes{0};
std::atomic<qint64> peakBytes{0};

void onMalloc(const volatile void *, size_t size)
{
    const qint64 now = liveBytes.fetch_add(qint64(size)) + qint64(size);
    qint64 peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void onFree(const volatile void *pointer)
{
    liveBytes.fetch_sub(qint64(__sanitizer_get_allocated_size(const_cast<const void *>(pointer))));
}

// A decode within the pixel budget holds at most the picture and the decoder's coefficients
// (up to four components of two bytes) with room for a converted copy: about 16 bytes a pixel.
constexpr qint64 memoryBudget = pictures::decodeBudget * 16;
// Far above any honest decode within the pixel budget under the sanitizers; a decoder working
// through the 3.6 Gpx a lying header claims takes minutes.
constexpr qint64 timeBudgetMs = 4000;

const bool hooked = [] {
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::check(hooked, "allocation hooks");
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QSize shown(79, 95);

    liveBytes = 0;
    peakBytes = 0;
    QElapsedTimer timer;
    timer.start();
    const QImage thumbnail = pictures::decodeForShowing(bytes, shown);
    const QImage painted = pictures::decodePicture(bytes, paint::openingSize);
    const qint64 elapsed = timer.elapsed();
    const qint64 peak = peakBytes.load();

    if (elapsed > timeBudgetMs) {
        std::fprintf(stderr, "%lld ms for one input\n", static_cast<long long>(elapsed));
        fuzz::fail("the picture loader passed its time budget");
    }
    if (peak > memoryBudget) {
        std::fprintf(stderr, "%lld MB at the peak\n", static_cast<long long>(peak >> 20));
        fuzz::fail("the picture loader passed its memory budget");
    }
    fuzz::check(thumbnail.isNull() || (thumbnail.width() < 2 * shown.width() && thumbnail.height() < 2 * shown.height()),
                "a thumbnail larger than it is shown");
    fuzz::check(painted.isNull() || qint64(painted.width()) * painted.height() <= paint::Canvas::maxPixels,
                "a picture for painting above the canvas limit");
    return 0;
}
