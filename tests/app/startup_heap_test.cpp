// Start-up's memory is faulted in ahead in one call: what the window then allocates lands in
// pages that are already there, so touching it takes no page faults.
#include <sys/resource.h>

#include <QTest>
#include <cstdlib>
#include <cstring>

#include "app/startup_heap.h"

namespace {

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

}  // namespace

class StartupHeapTest : public QObject {
    Q_OBJECT

private slots:
    void blocksAllocatedAfterwardTakeNoPageFaults();
};

void StartupHeapTest::blocksAllocatedAfterwardTakeNoPageFaults() {
    if (!prepareStartupHeap())
        QSKIP(
            "no heap made ready here: not glibc's allocator (a sanitizer build), or a kernel "
            "before 5.14");
    // Start-up's pattern: a large block (a font face's tables, the backing store) and many
    // small ones, 3 MB in all, well within what was made ready.
    constexpr std::size_t kLarge = 1536 * 1024;
    constexpr int kSmall = 1500;
    const long before = minorFaults();
    char* large = static_cast<char*>(std::malloc(kLarge));
    std::memset(large, 1, kLarge);
    char* small[kSmall];
    for (char*& block : small) {
        block = static_cast<char*>(std::malloc(1000));
        std::memset(block, 2, 1000);
    }
    const long faults = minorFaults() - before;
    for (char* block : small) std::free(block);
    std::free(large);
    // Without it: one fault for every page first touched, some 370.
    QVERIFY2(faults < 20, qPrintable(QStringLiteral("%1 page faults").arg(faults)));
}

QTEST_MAIN(StartupHeapTest)
#include "startup_heap_test.moc"
