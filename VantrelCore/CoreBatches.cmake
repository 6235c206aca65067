# The core's combined batches. A program built on the core links only the
# objects it references, and a batch object brings every file in it: so each
# batch holds files that exactly the same engine programs link (as the linker's
# trace of each program showed when file by file). The engine's programs then
# load the same libraries as before (tests/vantrel/ProgramLibrariesTests.cpp).
# A file listed nowhere compiles on its own.

set(VANTREL_CORE_BATCHES "")
# A batch's name and its files, relative to this folder.
macro(core_batch name)
  set(VANTREL_CORE_BATCH_${name} ${ARGN})
  list(APPEND VANTREL_CORE_BATCHES ${name})
endmacro()

# Linked by vantrel-analyse, vantrel-render.
core_batch(analyse_and_render
  Analysis/AnalysisCoding.cpp
  Analysis/AnalysisEnsure.cpp
  Analysis/AnalysisPipeline.cpp
  Analysis/ContentAccumulator.cpp
  Analysis/FaceAnalyzer.cpp
  Analysis/FaceTracks.cpp
  Analysis/FeaturePrint.cpp
  Analysis/FrameSampler.cpp
  Analysis/HaarCascade.cpp
  Analysis/LandmarkPredictor.cpp
  Analysis/LumaReduction.cpp
  Analysis/LumaThumb.cpp
  Analysis/OrderedDetection.cpp
  Analysis/ReadingStretches.cpp
  Analysis/RecyclingMatAllocator.cpp
  Analysis/SpeakerMapping.cpp
  Analysis/VisualAnalysis.cpp
  Analysis/WorkerPool.cpp
)

# Linked by vantrel-render.
core_batch(render
  Analysis/ContentMap.cpp
  Layout/DecisionSmoothing.cpp
  Layout/LayoutChoice.cpp
  Layout/LayoutFrames.cpp
  Layout/LayoutPlanner.cpp
  Layout/PaneKeys.cpp
  Layout/SampleCleanup.cpp
  Media/ClipWriter.cpp
  Media/FrameDuration.cpp
  Media/SequentialFrames.cpp
  Model/LayoutPlanCrops.cpp
  Model/Preset.cpp
  Overlay/Canvas.cpp
  Overlay/CaptionImage.cpp
  Overlay/Color.cpp
  Overlay/HookImage.cpp
  Overlay/Image.cpp
  Overlay/LogoImage.cpp
  Overlay/OverlayRenderer.cpp
  Overlay/TextOverlayImage.cpp
  Render/AudioTrack.cpp
  Render/Bumper.cpp
  Render/CaptionPage.cpp
  Render/CaptionPaginator.cpp
  Render/CensorSpans.cpp
  Render/ClipFrameLoop.cpp
  Render/ClipRenderRun.cpp
  Render/ClipScene.cpp
  Render/ComposeBlend.cpp
  Render/ComposeBlur.cpp
  Render/ComposePlanes.cpp
  Render/ComposeResampler.cpp
  Render/ComposedFrame.cpp
  Render/CutList.cpp
  Render/FrameCompositor.cpp
  Render/RenderInputs.cpp
  Render/RenderManifest.cpp
)

# Linked by no engine program: the application and the tests.
core_batch(application
  Analysis/ObjectTracker.cpp
  Export/CopyTexts.cpp
  Export/Exporter.cpp
  Export/TimelineExport.cpp
  LinkMedia/LinkChoices.cpp
  LinkMedia/LinkMedia.cpp
  LinkMedia/LinkMerge.cpp
  Media/StreamRemuxer.cpp
  Model/ClipOrder.cpp
  Model/LayoutMode.cpp
  Model/PostingPlan.cpp
  Model/ScheduleFile.cpp
  Overlay/ThumbnailAnalysis.cpp
  Overlay/ThumbnailCandidates.cpp
  Overlay/ThumbnailDocuments.cpp
  Overlay/ThumbnailRendering.cpp
  Preview/ClipPoster.cpp
  Preview/LivePreview.cpp
  Preview/PlaybackLine.cpp
  Preview/PosterMoment.cpp
  Preview/PosterReaders.cpp
  Preview/PreviewPlayer.cpp
  Preview/PreviewReader.cpp
  Preview/PreviewSceneBox.cpp
  Preview/PreviewSound.cpp
  Preview/VideoStill.cpp
  Project/LimitDetector.cpp
  Project/ProjectImporter.cpp
  Project/SafeFileName.cpp
  Project/SkillsInstaller.cpp
  Transcription/RunWords.cpp
  Transcription/SpeechText.cpp
)

# Linked by vantrel-transcribe.
core_batch(transcribe
  Media/AudioExtractor.cpp
  Transcription/MelCepstrum.cpp
  Transcription/ProgressPair.cpp
  Transcription/SpeechActivity.cpp
  Transcription/SpeechChunks.cpp
  Transcription/TokenWords.cpp
  Transcription/TranscriptBuilder.cpp
  Transcription/TranscriptText.cpp
  Transcription/TranscriptionPipeline.cpp
  Transcription/VoiceDiarizer.cpp
  Transcription/VoiceStatistics.cpp
)

# Linked by vantrel-render, vantrel-frames.
core_batch(render_and_frames
  Media/DecodedFrame.cpp
  Media/FrameGrabber.cpp
  Media/ImageFiles.cpp
  Media/JpegCodec.cpp
  Media/PngCodec.cpp
  Media/VideoDecoder.cpp
  Model/Aspect.cpp
  Model/LayoutPlan.cpp
  Overlay/Fonts.cpp
  Overlay/TextLine.cpp
)

# Linked by vantrel, vantrel-transcribe, vantrel-analyse, vantrel-render, vantrel-frames.
core_batch(every_engine_program
  Media/VantrelError.cpp
  Model/Clip.cpp
  Model/ClipPlan.cpp
  Model/ClipRecords.cpp
  Model/CopyFile.cpp
  Model/DocumentError.cpp
  Model/JsonCoding.cpp
  Model/Loudness.cpp
  Model/NormRect.cpp
  Model/Platform.cpp
  Model/Style.cpp
  Model/StylePatch.cpp
  Model/TextRules.cpp
  Model/TimeSpan.cpp
  Model/Transcript.cpp
  Model/TranscriptDocument.cpp
  Model/TranscriptWordScan.cpp
  Project/FileLock.cpp
  Project/PlanRequest.cpp
  Project/ProjectFolder.cpp
  Project/ProjectInfo.cpp
  Project/SourceInfo.cpp
  Project/StepState.cpp
  Support/AtomicFile.cpp
  Support/Base64.cpp
  Support/FailureText.cpp
  Support/FileBuffer.cpp
  Support/NumberText.cpp
  VantrelCore.cpp
)
