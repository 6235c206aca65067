#include "Analysis/LandmarkPredictor.h"

#include "Analysis/WorkerPool.h"
#include "Support/UsableCores.h"

#include <dlib/image_processing/shape_predictor.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <limits>
#include <new>
#include <stdexcept>

namespace vantrel {

namespace {

std::runtime_error unreadable() {
    return std::runtime_error("not a landmark model in the expected form");
}

// The model file's bytes in memory. Mapped, not read: the model is a packaged
// file that is replaced, never rewritten in place, and copying 100 MB would
// cost more than reading it.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& file) {
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            throw std::runtime_error("can't open " + file.string());
        struct stat status {};
        if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
            ::close(descriptor);
            throw std::runtime_error("can't read " + file.string());
        }
        size_ = static_cast<std::size_t>(status.st_size);
        void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
        ::close(descriptor);
        if (mapped == MAP_FAILED)
            throw std::runtime_error("can't read " + file.string());
        bytes_ = static_cast<const unsigned char*>(mapped);
    }
    ~MappedFile() { ::munmap(const_cast<unsigned char*>(bytes_), size_); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* bytes() const { return bytes_; }
    std::size_t size() const { return size_; }

private:
    const unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
};

// A place in the library's serialised form: its own reader goes through a
// stream number by number and takes a second or more over the 100 MB model,
// which every analysis would wait for.
class ModelBytes {
public:
    explicit ModelBytes(const MappedFile& file) : bytes_(file.bytes()), size_(file.size()) {}

    // A length byte (its top bit the sign for signed numbers) and up to
    // `widest` bytes, least significant first.
    std::uint64_t magnitude(int widest, bool& negative) {
        const unsigned char* p = bytes_ + at_;
        const int size = checkedSize(widest);
        negative = p[0] & 0x80;
        std::uint64_t value = 0;
        for (int i = size; i >= 1; --i)
            value = (value << 8) | p[i];
        at_ += 1 + static_cast<std::size_t>(size);
        return value;
    }
    std::uint64_t count() {
        bool negative = false;
        const std::uint64_t value = magnitude(8, negative);
        if (negative || value > size_)
            throw unreadable();
        return value;
    }
    std::int64_t integer(int widest) {
        bool negative = false;
        const std::uint64_t value = magnitude(widest, negative);
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw unreadable();
        return negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    }
    // A mantissa and a power of two, as the library writes them.
    float real() {
        const std::int64_t mantissa = integer(8);
        const std::int64_t exponent = integer(2);
        constexpr std::int64_t infinite = 32000, negativeInfinite = 32001;
        if (exponent < infinite)
            return std::ldexp(static_cast<float>(mantissa), static_cast<int>(exponent));
        if (exponent == infinite)
            return std::numeric_limits<float>::infinity();
        if (exponent == negativeInfinite)
            return -std::numeric_limits<float>::infinity();
        return std::numeric_limits<float>::quiet_NaN();
    }
    // Passes over a number as `real` reads it, checking only its form.
    void skipReal() {
        at_ += 1 + static_cast<std::size_t>(checkedSize(8));
        at_ += 1 + static_cast<std::size_t>(checkedSize(2));
    }
    // Passes over `n` numbers as `real` reads them, checking no more than that
    // the bytes are there: only for numbers that are read properly elsewhere.
    void skipReals(std::uint64_t n) {
        constexpr std::size_t longest = 2 * (1 + 15);
        std::size_t at = at_;
        for (; n > 0 && size_ - at > longest; --n) {
            at += 1 + (bytes_[at] & 0x0Fu);
            at += 1 + (bytes_[at] & 0x0Fu);
        }
        at_ = at;
        for (; n > 0; --n)
            skipReal();
    }
    // A column of numbers: its rows and columns (negative in the newer form),
    // then the values, kept in `out` or passed over when it is null.
    template <class Column>
    void column(Column* out, std::size_t expected) {
        const std::uint64_t rows = static_cast<std::uint64_t>(std::abs(integer(8)));
        const std::uint64_t columns = static_cast<std::uint64_t>(std::abs(integer(8)));
        if (columns != 1 || rows != expected)
            throw unreadable();
        if (!out)
            return skipReals(rows);
        for (std::uint64_t i = 0; i < rows; ++i)
            out->push_back(real());
    }
    bool atEnd() const { return at_ == size_; }

private:
    int checkedSize(int widest) const {
        if (at_ >= size_)
            throw unreadable();
        const unsigned char head = bytes_[at_];
        const int size = head & 0x0F;
        if (size == 0 || size > widest || (head & 0x70) || size_ - at_ - 1 < static_cast<std::size_t>(size))
            throw unreadable();
        return size;
    }

    const unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t at_ = 0;
};

constexpr std::size_t largePage = std::size_t(2) << 20;

std::size_t mappedSize(std::size_t bytes) {
    return (bytes + largePage - 1) / largePage * largePage;
}

} // namespace

void* allocateLargePages(std::size_t bytes) {
    // Mapped a large page more than needed, so that the start can be aligned
    // to one; the ends outside are given back.
    const std::size_t size = mappedSize(std::max<std::size_t>(bytes, 1));
    void* mapped = ::mmap(nullptr, size + largePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + largePage - 1) / largePage * largePage;
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::size_t after = start + largePage - aligned)
        ::munmap(reinterpret_cast<void*>(aligned + size), after);
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void releaseLargePages(void* p, std::size_t bytes) noexcept {
    if (p)
        ::munmap(p, mappedSize(std::max<std::size_t>(bytes, 1)));
}

LandmarkPredictor::LandmarkPredictor(const std::filesystem::path& model) {
    const MappedFile file(model);
    ModelBytes in(file);
    if (in.integer(4) != 1)
        throw std::runtime_error("unknown landmark model version");
    const std::uint64_t rows = static_cast<std::uint64_t>(std::abs(in.integer(8)));
    if (std::abs(in.integer(8)) != 1 || rows == 0 || rows % 2 != 0 || rows > 4096)
        throw unreadable();
    std::vector<float> initial;
    for (std::uint64_t i = 0; i < rows; ++i)
        initial.push_back(in.real());
    initialShape_.set_size(static_cast<long>(rows));
    for (std::size_t i = 0; i < initial.size(); ++i)
        initialShape_(static_cast<long>(i)) = initial[i];
    const std::size_t dims = initial.size();

    // A stage's trees, kept in `stage` when given; without one, only their form
    // is checked and their end found.
    const auto readTrees = [dims](ModelBytes& in, Stage* stage) {
        const std::uint64_t trees = in.count();
        std::uint64_t splitsPerTree = 0;
        for (std::uint64_t t = 0; t < trees; ++t) {
            const std::uint64_t splits = in.count();
            // Every tree full and of one depth, as the library requires too.
            if (t == 0) {
                splitsPerTree = splits;
                if (stage) {
                    stage->trees = trees;
                    stage->splitsPerTree = splits;
                    stage->splits.reserve(trees * splits);
                    stage->leaves.reserve(trees * (splits + 1) * dims);
                }
            }
            if (splits != splitsPerTree)
                throw std::runtime_error("uneven trees in the landmark model");
            for (std::uint64_t s = 0; s < splits; ++s) {
                const std::uint64_t first = in.count(), second = in.count();
                if (first > std::numeric_limits<std::uint16_t>::max() || second > std::numeric_limits<std::uint16_t>::max())
                    throw unreadable();
                if (stage)
                    stage->splits.push_back({static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second), in.real()});
                else
                    in.skipReal();
            }
            if (in.count() != splits + 1)
                throw std::runtime_error("uneven trees in the landmark model");
            for (std::uint64_t leaf = 0; leaf <= splits; ++leaf)
                in.column(stage ? &stage->leaves : nullptr, dims);
        }
    };

    // Nearly all of the file is the stages' leaves. One pass finds where each
    // stage starts, and each is read on a thread of its own meanwhile, as many
    // at once as there are cores besides the pass's own.
    stages_.resize(in.count());
    // Declared after what its jobs refer to: leaving early joins it first.
    WorkerPool readers(std::max(2u, usableCores()) - 1);
    std::vector<std::future<void>> reading;
    for (Stage& stage : stages_) {
        ModelBytes from = in;
        readTrees(in, nullptr);
        reading.push_back(readers.submit([&readTrees, from, &stage]() mutable { readTrees(from, &stage); }));
    }
    for (auto& stage : reading)
        stage.get();

    if (in.count() != stages_.size())
        throw unreadable();
    for (Stage& stage : stages_) {
        stage.anchors.resize(in.count());
        for (unsigned long& anchor : stage.anchors) {
            anchor = in.count();
            if (anchor >= dims / 2)
                throw unreadable();
        }
    }
    if (in.count() != stages_.size())
        throw unreadable();
    for (Stage& stage : stages_) {
        stage.deltas.resize(in.count());
        for (dlib::vector<float, 2>& delta : stage.deltas) {
            delta.x() = in.real();
            delta.y() = in.real();
        }
        if (stage.deltas.size() != stage.anchors.size())
            throw unreadable();
        for (const Split& split : stage.splits)
            if (split.first >= stage.anchors.size() || split.second >= stage.anchors.size())
                throw unreadable();
    }
    if (!in.atEnd())
        throw unreadable();
}

dlib::full_object_detection LandmarkPredictor::operator()(const dlib::cv_image<unsigned char>& image,
                                                          const dlib::rectangle& box) const {
    const std::size_t dims = static_cast<std::size_t>(initialShape_.size());
    dlib::matrix<float, 0, 1> shape = initialShape_;
    std::vector<float> pixels;
    std::vector<const float*> chosen;
    for (const Stage& stage : stages_) {
        dlib::impl::extract_feature_pixel_values(image, box, shape, initialShape_, stage.anchors, stage.deltas, pixels);
        // The pixels are fixed for the whole stage, so every tree's leaf can be
        // found before any is added.
        chosen.resize(stage.trees);
        const std::size_t leavesPerTree = stage.splitsPerTree + 1;
        for (std::size_t t = 0; t < stage.trees; ++t) {
            const Split* splits = stage.splits.data() + t * stage.splitsPerTree;
            std::size_t node = 0;
            while (node < stage.splitsPerTree) {
                const Split& split = splits[node];
                node = pixels[split.first] - pixels[split.second] > split.threshold ? 2 * node + 1 : 2 * node + 2;
            }
            const float* leaf = stage.leaves.data() + (t * leavesPerTree + node - stage.splitsPerTree) * dims;
            __builtin_prefetch(leaf);
            chosen[t] = leaf;
        }
        // Added in the trees' order, as the library does, so the sums are the same.
        // A leaf spans several cache lines and hardly ever is in the cache:
        // the rest of each is asked for a dozen leaves ahead, so that the
        // memory serves many at once instead of one after the other.
        float* out = &shape(0);
        constexpr std::size_t ahead = 12;
        const std::size_t lines = (dims * sizeof(float) + 63) / 64;
        for (std::size_t t = 0; t < chosen.size(); ++t) {
            if (t + ahead < chosen.size())
                for (std::size_t line = 1; line < lines; ++line)
                    __builtin_prefetch(reinterpret_cast<const char*>(chosen[t + ahead]) + line * 64);
            const float* leaf = chosen[t];
            for (std::size_t i = 0; i < dims; ++i)
                out[i] += leaf[i];
        }
    }
    const dlib::point_transform_affine toImage = dlib::impl::unnormalizing_tform(box);
    std::vector<dlib::point> parts(dims / 2);
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i] = toImage(dlib::impl::location(shape, i));
    return dlib::full_object_detection(box, parts);
}

} // namespace vantrel
