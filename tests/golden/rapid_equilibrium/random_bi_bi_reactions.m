function [v N D] = RateLaw(K, C)
% Steady-state velocity of the formation of species P (the net rate of step 5 (EAB -> E + P + Q); a
%   step's net rate is its forward line's rate, less its reverse line's where it has one), per unit
%   of total enzyme: v = N/D.
% Rapid equilibrium: the fast links 1:2, 1:3, 2:4, 3:4 stay at equilibrium, so that within each
%   segment of forms they join (1, 2, 3, 4) a form's share is its equilibrium weight; the slow
%   lines set the segments' steady state. The weights: 1: K_iA*K_iB*K_B, 2: A*K_B*K_iB, 3:
%   B*K_iA*K_B, 4: B*A*K_iB. The fast link 3:4 closes a cycle of fast links: detailed balance fixes
%   its ratio from the others', and its constant K_A does not enter.
% K(i) is the rate constant of line i of the mechanism file; a name on several lines takes the
%   value of its first line.
%   K(1) = 1    line 1: 1 2 1*A (step 1 forward)
%   K(2) = K_iA    line 2: 2 1 K_iA (step 1 reverse)
%   K(3) = 1    line 3: 1 3 1*B (its value is K(1)) (step 2 forward)
%   K(4) = K_iB    line 4: 3 1 K_iB (step 2 reverse)
%   K(5) = 1    line 5: 2 4 1*B (its value is K(1)) (step 3 forward)
%   K(6) = K_B    line 6: 4 2 K_B (step 3 reverse)
%   K(7) = 1    line 7: 3 4 1*A (its value is K(1)) (step 4 forward)
%   K(8) = K_A    line 8: 4 3 K_A (step 4 reverse)
%   K(9) = kcat    line 9: 4 1 kcat (step 5, one way)
% The states are the forms the file names:
%   state 1 = E
%   state 2 = EA
%   state 3 = EB
%   state 4 = EAB
% C(j) is the concentration of a species, in order of first appearance.
%   C(1) = A
%   C(2) = B
% N and D are sums over concentration monomials, by degree and then by name (digits as numbers);
%   each coefficient is a polynomial in the rate constants, factored where it has at most 48 terms
%   and written expanded above.
% No Haldane relation: the numerator has terms of one sign only, so the reaction runs one way (a
%   step listed one way only) and has no equilibrium.
K_iA = K(2);
K_iB = K(4);
K_B = K(6);
K_A = K(8);
kcat = K(9);
A = C(1);
B = C(2);
N_A_B = K_iB*kcat;
D_1 = K_B*K_iA*K_iB;
D_A = K_B*K_iB;
D_B = K_B*K_iA;
D_A_B = K_iB;
N = N_A_B*A*B;
D = D_1 + D_A*A + D_B*B + D_A_B*A*B;
v = N/D;
end
