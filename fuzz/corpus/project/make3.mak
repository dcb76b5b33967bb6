# make file
VERSION = BCB.03
MAINSOURCE = Project1.cpp
OBJFILES = Unit1.obj \
  "src\Main.obj" Pas.obj $(LIBS)
RESDEPEN = $(RESFILES) Unit1.dfm
