// Parameter ids of the 2D view's parameters: the parameter set of a view and the image
// parameters under it share one id space, and the set passes an id that names an image on to
// that image's parameter. The windowing, shutter, annotation and magnifier ids that an image
// passes on to its sub-parameters have their own headers.
#pragma once

namespace corbant {

// The view's parameter set.
constexpr unsigned int kView2DPageLayout = 10000; // the page's two sizes; extra: the start
constexpr unsigned int kView2DAppendImage = 10001;
constexpr unsigned int kView2DScroll = 10002; // value: the distance in images
constexpr unsigned int kView2DCopyCell = 10003;
constexpr unsigned int kView2DApplyToSelected = 10004; // value; extra: the inner id
constexpr unsigned int kView2DReorder = 10005;
constexpr unsigned int kView2DSelectAll = 10006;
constexpr unsigned int kView2DInvertSelection = 10007;
constexpr unsigned int kView2DApplyToAll = 10008;
constexpr unsigned int kView2DThickness = 10010; // raw images per pane; set: a step
constexpr unsigned int kView2DSelectRange = 10015;
constexpr unsigned int kView2DFromSyncedView = 10020;
constexpr unsigned int kView2DSyncedScroll = 10021;
constexpr unsigned int kView2DApplyAllHere = 10022;
constexpr unsigned int kView2DApplyAllIfPaneAsks = 10023;
constexpr unsigned int kView2DViewRect = 10104;
constexpr unsigned int kView2DHideTexts = 10118;
constexpr unsigned int kView2DMultiFrameUnit = 10350;
constexpr unsigned int kView2DMultiFrameUnitToo = 10351;
constexpr unsigned int kView2DFrameMode = 10404;
constexpr unsigned int kView2DStoreElapsedTime = 10414;
constexpr unsigned int kView2DFirstImage = 10419; // the index of the first image shown
constexpr unsigned int kView2DPages = 10423;      // two page values
constexpr unsigned int kView2DLastPageReached = 10430;
constexpr unsigned int kView2DVectors = 11137;               // two 3D vectors, passed on to the image
constexpr unsigned int kView2DSaveAnnotationsAsGSPS = 31006; // which images
constexpr unsigned int kView2DKeyImageCommit = 31041;        // commit flag; all-series flag
constexpr unsigned int kView2DSelectedCount = 31045;
constexpr unsigned int kView2DPair = 31103;         // passed on to the image
constexpr unsigned int kView2DHideAll = 31104;      // flag
constexpr unsigned int kView2DHideSelected = 31105; // flag
constexpr unsigned int kView2DStartImageMissing = 31126;
// The windowing of the image with a given instance index: VOI use, VOI present, description.
constexpr unsigned int kView2DInstanceUseVOI = 31127;
constexpr unsigned int kView2DInstanceHasVOI = 31128;
constexpr unsigned int kView2DInstanceWindowing = 31129;
constexpr unsigned int kView2DShowScaleBarOnCapture = 31076;
constexpr unsigned int kView2DShowDemographic = 31078;
constexpr unsigned int kView2DShowScaleBar = 31079;
constexpr unsigned int kView2DShowOverlay = 31080;
constexpr unsigned int kView2DShowZoom = 31081;
constexpr unsigned int kView2DShowAnnotation = 31082;
constexpr unsigned int kView2DShowWindowing = 31083;
constexpr unsigned int kView2DCaptureDemographic = 31084;
constexpr unsigned int kView2DCaptureAnnotation = 31085;
constexpr unsigned int kView2DCaptureZoom = 31087;
constexpr unsigned int kView2DCaptureWindowing = 31088;
constexpr unsigned int kView2DSlabRange = 31089;
constexpr unsigned int kView2DBasicSegmentEnable = 51050;

// One image of the view.
constexpr unsigned int kImage2DRendered = 10016; // set by the renderer after a bitmap
constexpr unsigned int kImage2DRenderedToo = 10017;
constexpr unsigned int kImage2DZoom = 10101;   // get: the zoom; set: a step in percent
constexpr unsigned int kImage2DPan = 10102;    // get: the pan; set: a shift
constexpr unsigned int kImage2DZoomTo = 10106; // double
constexpr unsigned int kImage2DPanTo = 10107;
constexpr unsigned int kImage2DOldViewRect = 10114;
constexpr unsigned int kImage2DViewRectChanged = 10115;
constexpr unsigned int kImage2DZoomAndPan = 10116; // a record of twelve 32-bit words
constexpr unsigned int kImage2DFitArea = 10117;    // stored form only: the area a fit takes
constexpr unsigned int kImage2DTrueSize = 10119;
constexpr unsigned int kImage2DElapsedTime = 10355;
constexpr unsigned int kImage2DValid = 10400;
constexpr unsigned int kImage2DSelected = 10401;
constexpr unsigned int kImage2DSliceIndexSet = 10402;
constexpr unsigned int kImage2DSliceIndex = 10405;
constexpr unsigned int kImage2DFrameIndex = 10406;
constexpr unsigned int kImage2DFrameCount = 10407;
constexpr unsigned int kImage2DBitmap = 10410; // a CVDib
constexpr unsigned int kImage2DPixels = 10411;
constexpr unsigned int kImage2DNewImage = 10412; // extra: {slice, frame}
constexpr unsigned int kImage2DRenderAgain = 10418;
constexpr unsigned int kImage2DFlip = 10420;
constexpr unsigned int kImage2DRotation = 10421; // set: degrees added
constexpr unsigned int kImage2DReady = 10424;
constexpr unsigned int kImage2DPixelsLock = 10441;
constexpr unsigned int kImage2DPixelsRelease = 10442;
constexpr unsigned int kImage2DColourTable = 10450; // kColourTableBytes bytes
constexpr unsigned int kImage2DColourTableOn = 10451;
// The colour table's size: 256 entries of blue, green, red and a spare byte.
constexpr unsigned int kColourTableBytes = 1024;
constexpr unsigned int kImage2DColourTableName = 10452;
constexpr unsigned int kImage2DFit = 10460;
constexpr unsigned int kImage2DByteMask = 10470;
constexpr unsigned int kImage2DByteMaskRelease = 10471;
constexpr unsigned int kImage2DSegmentation = 10472;
constexpr unsigned int kImage2DProgress = 10485; // percent of a progressive frame
constexpr unsigned int kImage2DColourRowOrder = 10490;
constexpr unsigned int kImage2DRawMPRFrame = 10491; // bytes per pixel, pixels, width, height
constexpr unsigned int kImage2DDeleted = 10492;
constexpr unsigned int kImage2DHide = 10495;
constexpr unsigned int kImage2DAnnotationWriteBack = 10496;
constexpr unsigned int kImage2DInvertFlag = 10497;
constexpr unsigned int kImage2DGlassCentre = 10600; // the glass centre in image pixels
constexpr unsigned int kImage2DWindowingChanged = 10714;
constexpr unsigned int kImage2DRevertInversion = 10715;
constexpr unsigned int kImage2DPixelSpacing = 10800;
constexpr unsigned int kImage2DAspect = 10801;
constexpr unsigned int kImage2DPlainValue = 10804;
constexpr unsigned int kImage2DViewToImage = 11114;
constexpr unsigned int kImage2DImageToView = 11115;
constexpr unsigned int kImage2DLinkedStateCount = 31001;
constexpr unsigned int kImage2DApplyState = 31002; // value: the state's number
constexpr unsigned int kImage2DHasShutterMask = 31003;
constexpr unsigned int kImage2DShutterMask = 31004;
constexpr unsigned int kImage2DShutterGrey = 31005;
constexpr unsigned int kImage2DOverlayPlane = 31007; // the overlay-plane image; answered without a value
constexpr unsigned int kImage2DStateFlag = 31008;
constexpr unsigned int kImage2DDisplayArea = 31020;
constexpr unsigned int kImage2DPlainPoint = 31021;
constexpr unsigned int kImage2DFilterType = 31025;
constexpr unsigned int kImage2DFilterStrength = 31026; // set: a step
constexpr unsigned int kImage2DVolumeToRaw = 10059;    // CVMatrix4D: volume voxels to the slice's pixels
constexpr unsigned int kImage2DRawToView = 10060;      // CVMatrix4D: the slice's pixels to the view's
constexpr unsigned int kImage2DSegmentRefresh = 10473; // set: the segmentation asks to be redrawn
constexpr unsigned int kImage2DFilterText = 31027;
constexpr unsigned int kImage2DFilterTypeOnly = 31028;
constexpr unsigned int kImage2DFilterStrengthOnly = 31029;
constexpr unsigned int kImage2DImagePoint = 31030;
constexpr unsigned int kImage2DPlainInt = 31031;
constexpr unsigned int kImage2DKeyObject = 31040;
constexpr unsigned int kImage2DNextFrame = 31060;
constexpr unsigned int kImage2DGoToFrame = 31061;
constexpr unsigned int kImage2DStateOverlay = 31070;
constexpr unsigned int kImage2DRGBBuffer = 31071;
constexpr unsigned int kImage2DRegions = 31096;
constexpr unsigned int kImage2DResetArea = 31100;
constexpr unsigned int kImage2DResetWindowing = 31101;
constexpr unsigned int kImage2DResetAnnotations = 31102;
constexpr unsigned int kImage2DFrameRate = 31106;
constexpr unsigned int kImage2DDSAMask = 31107;
constexpr unsigned int kImage2DDSABuild = 31108;
constexpr unsigned int kImage2DDSAShift = 31109;
constexpr unsigned int kImage2DVOICount = 31113;
constexpr unsigned int kImage2DVOIExplanation = 31114;
constexpr unsigned int kImage2DShutterBounds = 31115;
constexpr unsigned int kImage2DDSAFrames = 31120;
// Announcements a movie player acts on; the image only takes and gives back its lock.
constexpr unsigned int kImage2DMovieNotice1 = 31121;
constexpr unsigned int kImage2DMovieNotice2 = 31122;
constexpr unsigned int kImage2DMovieNotice3 = 31123;
constexpr unsigned int kImage2DMeasuredRate = 32067; // float

} // namespace corbant
