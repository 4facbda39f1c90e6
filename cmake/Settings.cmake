# Build settings that end up inside the program. Change them here or with -D.
set(ORVALIS_FIRST_PASSWORD "orvalis" CACHE STRING "First-access administrator password (lower case)")
set(ORVALIS_MAKER_WEB "https://www.orvalis.example/" CACHE STRING "Maker's web address")
set(ORVALIS_MAKER_EMAIL "info@orvalis.example" CACHE STRING "Maker's e-mail address")
set(ORVALIS_MAKER_NOTICE "© 2026 Orvalis. Tutti i diritti riservati." CACHE STRING "Maker's notice")
