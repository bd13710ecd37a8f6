# Installing plug-ins for the current user: `cmake --install <build> --component plugins`
# copies each plug-in's VST3 bundle to ~/.vst3 and its LV2 bundle to ~/.lv2; the
# component named after one product (`--component Tonalis`) copies that product's alone,
# whatever else the build tree holds. The home folder is the one of whoever runs the
# install, not of whoever configured.
function(orvane_install_plugin target)
    foreach(format VST3 LV2)
        if(NOT TARGET ${target}_${format})
            continue()
        endif()

        if(format STREQUAL "VST3")
            set(bundle "$<TARGET_FILE_DIR:${target}_VST3>/../..")
            set(folder ".vst3")
        else()
            set(bundle "$<TARGET_FILE_DIR:${target}_LV2>")
            set(folder ".lv2")
        endif()

        set(copy "
            set(binary \"$<TARGET_FILE:${target}_${format}>\")
            get_filename_component(bundle \"${bundle}\" REALPATH)
            get_filename_component(name \"\${bundle}\" NAME)
            set(destination \"\$ENV{HOME}/${folder}\")
            if(NOT EXISTS \"\${binary}\")
                message(STATUS \"Not built, skipped: \${name}\")
            else()
                message(STATUS \"Installing: \${destination}/\${name}\")
                file(REMOVE_RECURSE \"\${destination}/\${name}\")
                file(COPY \"\${bundle}\" DESTINATION \"\${destination}\" USE_SOURCE_PERMISSIONS)
            endif()
            ")
        install(CODE "${copy}" COMPONENT plugins)
        install(CODE "${copy}" COMPONENT ${target})
    endforeach()
endfunction()
