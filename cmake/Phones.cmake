# The phone packages (Qt for Android, Qt for iOS): the art and the settings travel inside the
# package, the icons are the art generator's, the screen stays in portrait. docs/phones.md says
# what each store asks and where that was checked.
#
# Nothing here may name, as a source or a package folder, a file that only the build makes:
# CMake looks for sources when it generates, before anything is built. What the build draws
# (the art, the icons) is copied in by build steps instead.
# tests/phones/ runs this file for both phones with Qt's commands stood in for.

# The app's id on both stores, as on desktops.
set(TESSALINE_APP_ID pt.tessaline.app)

# Uploads of one release to the stores before this one: a second upload of the same version
# needs a higher build number on both stores.
set(TESSALINE_BUILD_NUMBER 0 CACHE STRING
    "Uploads of this release to the stores before this one, 0 to 99")

# tessaline_store_build_number(OUT): the number both stores tell uploads apart by, Google Play's
# version code and App Store Connect's CFBundleVersion. It rises with every release (major,
# minor, patch) and with TESSALINE_BUILD_NUMBER: 1.0.0 is 1000000, 1.2.3 its second upload 1020301.
function(tessaline_store_build_number out)
    set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH})
    list(TRANSFORM parts REPLACE "^$" "0")
    list(GET parts 0 major)
    list(GET parts 1 minor)
    list(GET parts 2 patch)
    if(NOT TESSALINE_BUILD_NUMBER MATCHES "^[0-9][0-9]?$")
        message(FATAL_ERROR "TESSALINE_BUILD_NUMBER is 0 to 99, not \"${TESSALINE_BUILD_NUMBER}\"")
    endif()
    # Google Play takes version codes up to 2100000000.
    if(major GREATER 209 OR minor GREATER 99 OR patch GREATER 99)
        message(FATAL_ERROR "Version ${PROJECT_VERSION} does not fit the stores' build number "
                            "(major up to 209, minor and patch up to 99)")
    endif()
    math(EXPR number "((${major} * 100 + ${minor}) * 100 + ${patch}) * 100 + ${TESSALINE_BUILD_NUMBER}")
    set(${out} ${number} PARENT_SCOPE)
endfunction()

# tessaline_phone_package(TARGET): the package of the app's TARGET for the phone being built for.
function(tessaline_phone_package target)
    tessaline_store_build_number(build_number)
    if(ANDROID)
        tessaline_android_package(${target} ${build_number})
    elseif(IOS)
        tessaline_ios_bundle(${target} ${build_number})
    endif()
endfunction()

function(tessaline_android_package target build_number)
    # Qt hands the package name to Gradle (QT_ANDROID_PACKAGE_NAME) from 6.8 on: Android Gradle
    # Plugin 8 ignores the manifest's package=. 6.8 builds for Android 15 too; 6.6 and 6.7 do not.
    if(Qt6_VERSION VERSION_LESS 6.8)
        message(FATAL_ERROR "Qt ${Qt6_VERSION} for Android cannot make a package the store takes: "
                            "use Qt 6.8 or later (QT_ANDROID_PACKAGE_NAME, target SDK 35)")
    endif()
    # Before 6.9 Qt for Android reports no safe area for a full-screen window (QTBUG-131519):
    # the app would draw under the status bar and a phone's cut-out.
    if(Qt6_VERSION VERSION_LESS 6.9)
        message(WARNING "Qt ${Qt6_VERSION} for Android reports no safe area for a full-screen "
                        "window (QTBUG-131519): the app draws under the status bar and the "
                        "cut-out. Use Qt 6.9 or later.")
    endif()
    tessaline_android_signing()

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
        QT_ANDROID_PACKAGE_NAME ${TESSALINE_APP_ID}
        QT_ANDROID_VERSION_NAME ${PROJECT_VERSION}
        QT_ANDROID_VERSION_CODE ${build_number}
        # Android 15, the level the store asks of new apps and updates in 2025-26. The lowest
        # level the app runs on is the Qt release's own (28 for 6.8).
        QT_ANDROID_TARGET_SDK_VERSION 35)
    # On Android the app is a shared library that the package's Java side loads.
    install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

# A store build signs its App Bundle through Qt: configured with -DQT_ANDROID_SIGN_AAB=ON, the
# aab target has androiddeployqt sign it with the keystore that the environment's
# QT_ANDROID_KEYSTORE_PATH, _ALIAS, _STORE_PASS and _KEY_PASS name when it builds. Asked here so
# that a missing keystore shows at configure time rather than at the end of the build.
function(tessaline_android_signing)
    # A password given to CMake would stay in CMakeCache.txt in plain text.
    foreach(secret QT_ANDROID_KEYSTORE_STORE_PASS QT_ANDROID_KEYSTORE_KEY_PASS)
        if(DEFINED ${secret} OR DEFINED CACHE{${secret}})
            message(FATAL_ERROR "${secret} is given to CMake, which keeps it in CMakeCache.txt: "
                                "remove it (cmake -U ${secret}) and set it in the environment of "
                                "the build instead")
        endif()
    endforeach()
    if(NOT QT_ANDROID_SIGN_AAB AND NOT QT_ANDROID_SIGN_APK)
        if(CMAKE_BUILD_TYPE STREQUAL "Release")
            message(STATUS "The App Bundle will not be signed: for the store, configure with "
                           "-DQT_ANDROID_SIGN_AAB=ON and the QT_ANDROID_KEYSTORE_* environment")
        endif()
        return()
    endif()
    set(missing "")
    foreach(name QT_ANDROID_KEYSTORE_PATH QT_ANDROID_KEYSTORE_ALIAS QT_ANDROID_KEYSTORE_STORE_PASS)
        if("$ENV{${name}}" STREQUAL "")
            list(APPEND missing ${name})
        endif()
    endforeach()
    if(missing)
        list(JOIN missing ", " missing)
        message(FATAL_ERROR "QT_ANDROID_SIGN_AAB is on, but the environment has no ${missing}: "
                            "androiddeployqt signs with the keystore they name")
    endif()
    if(NOT EXISTS "$ENV{QT_ANDROID_KEYSTORE_PATH}")
        message(FATAL_ERROR "QT_ANDROID_KEYSTORE_PATH names $ENV{QT_ANDROID_KEYSTORE_PATH}, "
                            "which does not exist")
    endif()
endfunction()

function(tessaline_ios_bundle target build_number)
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

    # At the bundle's top: the catalog, the settings and the privacy manifest App Store Connect
    # asks for. The launch screen is not among them: Qt puts the file QT_IOS_LAUNCH_SCREEN names
    # into the bundle itself (up to 6.5 as a copy of its own, which beside the source would make
    # two LaunchScreen.storyboard that Xcode refuses to compile into one place).
    set(resources ${catalog} ${CMAKE_SOURCE_DIR}/core/settings.json
        ${CMAKE_SOURCE_DIR}/ios/PrivacyInfo.xcprivacy)
    target_sources(${target} PRIVATE ${resources})
    set_source_files_properties(${resources} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
    # The Info.plist's texts the system shows (the location prompt), in each language of
    # CFBundleLocalizations.
    foreach(language pt en)
        set(strings ${CMAKE_SOURCE_DIR}/ios/${language}.lproj/InfoPlist.strings)
        target_sources(${target} PRIVATE ${strings})
        set_source_files_properties(${strings} PROPERTIES
            MACOSX_PACKAGE_LOCATION Resources/${language}.lproj)
    endforeach()
    set_target_properties(${target} PROPERTIES
        MACOSX_BUNDLE TRUE
        # A template CMake fills in from the MACOSX_BUNDLE_ properties below.
        MACOSX_BUNDLE_INFO_PLIST ${CMAKE_SOURCE_DIR}/ios/Info.plist.in
        MACOSX_BUNDLE_GUI_IDENTIFIER ${TESSALINE_APP_ID}
        MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
        MACOSX_BUNDLE_BUNDLE_VERSION ${build_number}
        # Ours, not the one Qt would put in by default.
        QT_IOS_LAUNCH_SCREEN ${CMAKE_SOURCE_DIR}/ios/LaunchScreen.storyboard
        XCODE_ATTRIBUTE_PRODUCT_BUNDLE_IDENTIFIER ${TESSALINE_APP_ID}
        XCODE_ATTRIBUTE_ASSETCATALOG_COMPILER_APPICON_NAME AppIcon
        XCODE_ATTRIBUTE_TARGETED_DEVICE_FAMILY "1,2")
    # The art exists only once built, so it is copied into the bundle after the build, beside
    # the executable, where the app looks for assets/ as on a desktop.
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${TESSALINE_ASSET_DIR} $<TARGET_BUNDLE_CONTENT_DIR:${target}>/assets
        VERBATIM)
    install(TARGETS ${target} BUNDLE DESTINATION .)
endfunction()
