# Content build helpers: pictures, sheets, layouts, fonts, sounds, particles and armatures.
