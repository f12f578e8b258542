# Run by `cmake --install`: the telnet service's units, the program's
# installed path written into the service, disabled (no links are made).
set(units "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
set(KESTRION_PROGRAM "${CMAKE_INSTALL_PREFIX}/${KESTRION_BINDIR}/kestrion")
configure_file("${KESTRION_UNITS_SOURCE}/kestrion-telnet@.service.in"
               "${KESTRION_UNITS_BINARY}/kestrion-telnet@.service" @ONLY)
file(INSTALL "${KESTRION_UNITS_SOURCE}/kestrion-telnet.socket"
             "${KESTRION_UNITS_BINARY}/kestrion-telnet@.service"
     DESTINATION "${units}")
