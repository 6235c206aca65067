#pragma once
// The 68-point face landmark model, evaluated as its library does but laid out
// for speed: the trees' splits packed small, and each stage's leaves found
// first and then summed, so that their memory is fetched in parallel instead of
// one tree after the other. The points come out exactly as the library's own.

#include <dlib/image_processing/full_object_detection.h>
#include <dlib/matrix.h>
#include <dlib/opencv/cv_image.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vantrel {

// Memory in pages of 2 MB where the system grants them: the model's leaves
// fill 60 MB, read at random, which in small pages costs a fault for every
// 4 KB when loading and a missed translation at nearly every leaf later.
void* allocateLargePages(std::size_t bytes);
void releaseLargePages(void* p, std::size_t bytes) noexcept;

template <class T>
struct LargePages {
    using value_type = T;
    LargePages() = default;
    template <class U>
    LargePages(const LargePages<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateLargePages(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { releaseLargePages(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const LargePages<U>&) const noexcept { return true; }
};
class LandmarkPredictor {
public:
    // Throws std::exception when the file is not a model of the library's shape predictor.
    explicit LandmarkPredictor(const std::filesystem::path& model);

    dlib::full_object_detection operator()(const dlib::cv_image<unsigned char>& image, const dlib::rectangle& box) const;

private:
    struct Split {
        std::uint16_t first;  // the two sampled pixels compared
        std::uint16_t second;
        float threshold;
    };
    // One stage of the cascade: its sampled pixels and its trees, all of one depth.
    struct Stage {
        std::vector<unsigned long> anchors;
        std::vector<dlib::vector<float, 2>> deltas;
        std::size_t trees = 0;
        std::size_t splitsPerTree = 0;
        std::vector<Split> splits;   // tree after tree
        std::vector<float, LargePages<float>> leaves; // tree after tree, leaf after leaf, each the shape's size
    };

    dlib::matrix<float, 0, 1> initialShape_;
    std::vector<Stage> stages_;
};

} // namespace vantrel
