/*
 * Runs /usr/bin/ffprobe on a rendered file and parses its text output: key=value facts for one
 * stream, or the times of the video key frames. Only standard output is read; the exit status is
 * not checked.
 */
#pragma once
// Reading back what the writer made, with FFmpeg's own probe tool.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vantrel::test {

// "key=value" lines of ffprobe for one stream ("v:0" or "a:0").
inline std::map<std::string, std::string> streamFacts(const std::filesystem::path& file, const std::string& stream) {
    // noprint_wrappers=1 prints bare key=value lines. Lines without '=' are skipped, and a
    // repeated key keeps its last value.
    const ProgramResult result = runProgram("/usr/bin/ffprobe",
                                            {"-v", "error", "-select_streams", stream, "-show_entries",
                                             "stream=codec_name,profile,width,height,pix_fmt,r_frame_rate,sample_rate,"
                                             "channels,color_primaries,color_transfer,color_space,duration,nb_frames",
                                             "-of", "default=noprint_wrappers=1", file.string()});
    std::map<std::string, std::string> facts;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) facts[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return facts;
}

// Presentation times of the key frames of the first video stream.
inline std::vector<double> keyFrameTimes(const std::filesystem::path& file) {
    // csv=p=0 prints "key_frame,pts_time" per frame, for example "1,0.033333".
    const ProgramResult result = runProgram("/usr/bin/ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                                 "frame=key_frame,pts_time", "-of", "csv=p=0", file.string()});
    std::vector<double> times;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        const auto comma = line.find(',');
        if (comma == std::string::npos) continue;
        // A key_frame of 1 marks a key frame. std::stod throws if the time field is not a number.
        if (line.substr(0, comma) == "1") times.push_back(std::stod(line.substr(comma + 1)));
    }
    return times;
}

} // namespace vantrel::test
