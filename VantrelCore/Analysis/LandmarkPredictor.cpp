#include "Analysis/LandmarkPredictor.h"

#include <dlib/image_processing/shape_predictor.h>
#include <dlib/serialize.h>

#include <fstream>
#include <limits>
#include <stdexcept>

namespace vantrel {

LandmarkPredictor::LandmarkPredictor(const std::filesystem::path& model) {
    std::ifstream in(model, std::ios::binary);
    if (!in)
        throw std::runtime_error("can't open " + model.string());
    // The library's own layout of a shape predictor, read part by part.
    int version = 0;
    std::vector<std::vector<dlib::impl::regression_tree>> forests;
    std::vector<std::vector<unsigned long>> anchors;
    std::vector<std::vector<dlib::vector<float, 2>>> deltas;
    dlib::deserialize(version, in);
    if (version != 1)
        throw std::runtime_error("unknown landmark model version");
    dlib::deserialize(initialShape_, in);
    dlib::deserialize(forests, in);
    dlib::deserialize(anchors, in);
    dlib::deserialize(deltas, in);
    const std::size_t dims = static_cast<std::size_t>(initialShape_.size());
    if (dims == 0 || dims % 2 != 0 || forests.size() != anchors.size() || forests.size() != deltas.size())
        throw std::runtime_error("inconsistent landmark model");

    stages_.resize(forests.size());
    for (std::size_t s = 0; s < forests.size(); ++s) {
        Stage& stage = stages_[s];
        stage.anchors = std::move(anchors[s]);
        stage.deltas = std::move(deltas[s]);
        if (stage.anchors.size() != stage.deltas.size() || stage.anchors.size() > std::numeric_limits<std::uint16_t>::max())
            throw std::runtime_error("inconsistent landmark model");
        for (unsigned long anchor : stage.anchors)
            if (anchor >= dims / 2)
                throw std::runtime_error("inconsistent landmark model");
        stage.trees = forests[s].size();
        stage.splitsPerTree = stage.trees ? forests[s].front().splits.size() : 0;
        stage.splits.reserve(stage.trees * stage.splitsPerTree);
        stage.leaves.reserve(stage.trees * (stage.splitsPerTree + 1) * dims);
        for (const dlib::impl::regression_tree& tree : forests[s]) {
            // Every tree full and of one depth, as the library requires too.
            if (tree.splits.size() != stage.splitsPerTree || tree.leaf_values.size() != stage.splitsPerTree + 1)
                throw std::runtime_error("uneven trees in the landmark model");
            for (const dlib::impl::split_feature& split : tree.splits) {
                if (split.idx1 >= stage.anchors.size() || split.idx2 >= stage.anchors.size())
                    throw std::runtime_error("inconsistent landmark model");
                stage.splits.push_back({static_cast<std::uint16_t>(split.idx1), static_cast<std::uint16_t>(split.idx2),
                                        split.thresh});
            }
            for (const dlib::matrix<float, 0, 1>& leaf : tree.leaf_values) {
                if (static_cast<std::size_t>(leaf.size()) != dims)
                    throw std::runtime_error("inconsistent landmark model");
                stage.leaves.insert(stage.leaves.end(), leaf.begin(), leaf.end());
            }
        }
    }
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
        float* out = &shape(0);
        for (const float* leaf : chosen)
            for (std::size_t i = 0; i < dims; ++i)
                out[i] += leaf[i];
    }
    const dlib::point_transform_affine toImage = dlib::impl::unnormalizing_tform(box);
    std::vector<dlib::point> parts(dims / 2);
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i] = toImage(dlib::impl::location(shape, i));
    return dlib::full_object_detection(box, parts);
}

} // namespace vantrel
