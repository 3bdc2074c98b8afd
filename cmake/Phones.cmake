# The phone packages (Qt for Android, Qt for iOS): the art and the settings travel inside the
# package, the icons are the art generator's, the screen stays in portrait.
#
# Nothing here may name, as a source or a package folder, a file that only the build makes:
# CMake looks for sources when it generates, before anything is built. What the build draws
# (the art, the icons) is copied in by build steps instead.
# tests/phones/ runs this file for both phones with Qt's commands stood in for.

# tessaline_phone_package(TARGET): the package of the app's TARGET for the phone being built for.
function(tessaline_phone_package target)
    if(ANDROID)
        tessaline_android_package(${target})
    elseif(IOS)
        tessaline_ios_bundle(${target})
    endif()
endfunction()

function(tessaline_android_package target)
    # androiddeployqt packs the package source folder: the manifest, res/ (the launcher icon)
    # and assets/, which the app reads as "assets:/". The folder and its manifest exist from
    # configure time on; the build fills in the rest.
    set(package ${CMAKE_BINARY_DIR}/android-package)
    configure_file(${CMAKE_SOURCE_DIR}/android/AndroidManifest.xml ${package}/AndroidManifest.xml
                   COPYONLY)
    add_custom_target(tessaline_android_package
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${TESSALINE_PHONE_ART_DIR}/android/res ${package}/res
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${TESSALINE_ASSET_DIR} ${package}/assets/assets
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/core/settings.json ${package}/assets/settings.json
        COMMENT "Packing the icons, art and settings into ${package}"
        VERBATIM)
    add_dependencies(tessaline_android_package tessaline_assets tessaline_phone_art)
    add_dependencies(${target} tessaline_android_package)
    set_target_properties(${target} PROPERTIES
        QT_ANDROID_PACKAGE_SOURCE_DIR ${package}
        QT_ANDROID_VERSION_NAME ${PROJECT_VERSION}
        QT_ANDROID_VERSION_CODE 1
        # Android 15, the level the store asks of new apps and updates in 2025-26. The lowest
        # level the app runs on is the Qt release's own (23 for 6.4, 28 for 6.8).
        QT_ANDROID_TARGET_SDK_VERSION 35)
    # On Android the app is a shared library that the package's Java side loads.
    install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

function(tessaline_ios_bundle target)
    # The icon and the launch screen's mark live in an asset catalog that exists from configure
    # time on (CMake hands it to Xcode as a resource); the build draws its pictures into it
    # before Xcode compiles it.
    set(catalog ${CMAKE_BINARY_DIR}/ios/Assets.xcassets)
    set(xcode "\"info\": {\"author\": \"xcode\", \"version\": 1}")
    file(WRITE ${catalog}/Contents.json "{${xcode}}\n")
    file(WRITE ${catalog}/AppIcon.appiconset/Contents.json
         "{\"images\": [{\"filename\": \"AppIcon.png\", \"idiom\": \"universal\", "
         "\"platform\": \"ios\", \"size\": \"1024x1024\"}],\n ${xcode}}\n")
    file(WRITE ${catalog}/LaunchMark.imageset/Contents.json
         "{\"images\": [{\"filename\": \"LaunchMark.png\", \"idiom\": \"universal\", "
         "\"scale\": \"3x\"}],\n ${xcode}}\n")
    add_custom_target(tessaline_ios_catalog
        COMMAND ${CMAKE_COMMAND} -E copy ${TESSALINE_PHONE_ART_DIR}/ios/AppIcon.png ${catalog}/AppIcon.appiconset/AppIcon.png
        COMMAND ${CMAKE_COMMAND} -E copy ${TESSALINE_PHONE_ART_DIR}/ios/LaunchMark.png ${catalog}/LaunchMark.imageset/LaunchMark.png
        COMMENT "Drawing the icon and the launch screen's mark into ${catalog}"
        VERBATIM)
    add_dependencies(tessaline_ios_catalog tessaline_phone_art)
    add_dependencies(${target} tessaline_ios_catalog tessaline_assets)

    set(launch ${CMAKE_SOURCE_DIR}/ios/LaunchScreen.storyboard)
    set(resources ${catalog} ${launch} ${CMAKE_SOURCE_DIR}/core/settings.json)
    target_sources(${target} PRIVATE ${resources})
    set_source_files_properties(${resources} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
    set_target_properties(${target} PROPERTIES
        MACOSX_BUNDLE TRUE
        # A template CMake fills in from the MACOSX_BUNDLE_ properties below.
        MACOSX_BUNDLE_INFO_PLIST ${CMAKE_SOURCE_DIR}/ios/Info.plist.in
        MACOSX_BUNDLE_GUI_IDENTIFIER pt.tessaline.app
        MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
        MACOSX_BUNDLE_BUNDLE_VERSION 1
        # Ours, not the one Qt would put in by default.
        QT_IOS_LAUNCH_SCREEN ${launch}
        XCODE_ATTRIBUTE_PRODUCT_BUNDLE_IDENTIFIER pt.tessaline.app
        XCODE_ATTRIBUTE_ASSETCATALOG_COMPILER_APPICON_NAME AppIcon
        XCODE_ATTRIBUTE_TARGETED_DEVICE_FAMILY "1,2")
    # The art exists only once built, so it is copied into the bundle after the build, beside
    # the executable, where the app looks for assets/ as on a desktop.
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${TESSALINE_ASSET_DIR} $<TARGET_BUNDLE_CONTENT_DIR:${target}>/assets
        VERBATIM)
    install(TARGETS ${target} BUNDLE DESTINATION .)
endfunction()
