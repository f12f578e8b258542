# Run by `cmake --install`: the headquarters' unit, with the program's
# installed path written into it, disabled (no links are made); the system
# users and the spool folder both services share, made by the package.
set(KESTRION_HQ_PROGRAM "${CMAKE_INSTALL_PREFIX}/${KESTRION_BINDIR}/kestrion-hq")
configure_file("${KESTRION_HQ_UNITS_SOURCE}/kestrion-hq.service.in"
               "${KESTRION_HQ_UNITS_BINARY}/kestrion-hq.service" @ONLY)
file(INSTALL "${KESTRION_HQ_UNITS_BINARY}/kestrion-hq.service"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
file(INSTALL "${KESTRION_HQ_UNITS_SOURCE}/kestrion.sysusers"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/sysusers.d" RENAME kestrion.conf)
file(INSTALL "${KESTRION_HQ_UNITS_SOURCE}/kestrion.tmpfiles"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/tmpfiles.d" RENAME kestrion.conf)
